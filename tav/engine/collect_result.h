// The results of a run's steps, taken from the engine's state into a PredictionResult.
#pragma once

#include "tav/engine/engine.h"
#include "tav/engine/prediction.h"
#include "tav/engine/run_steps.h"

namespace tav {

// Fills what the run reached before `end`: a field of a step that the run did not reach keeps the
// value of a fresh PredictionResult, never a value left by an earlier run.
PredictionResult CollectResult(const EngineState& e, const RunContext& run, RunEnd end);

}  // namespace tav
