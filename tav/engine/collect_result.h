// The results of a run's steps, taken from the engine's state into a PredictionResult.
#pragma once

#include "tav/engine/prediction.h"
#include "tav/engine/run_driver.h"
#include "tav/engine/run_steps.h"

namespace tav {

// Sets every field of `r` (which may hold an earlier result: its storage is reused): what the
// run reached before `end`, and for the steps it did not reach the value of a fresh
// PredictionResult, never a value left by an earlier run.
void CollectResult(const EngineState& e, const RunNames& names, RunEnd end, PredictionResult& r);

}  // namespace tav
