// The results of a run's steps, taken from the engine's state into a PredictionResult.
#pragma once

#include <string_view>

#include "tav/engine/engine.h"
#include "tav/engine/prediction.h"
#include "tav/engine/run_steps.h"

namespace tav {

// The names a result gives its files.
struct RunNames {
    std::string_view plant, soil, climate;
};

// Sets every field of `r` (which may hold an earlier result: its storage is reused): what the
// run reached before `end`, and for the steps it did not reach the value of a fresh
// PredictionResult, never a value left by an earlier run.
void CollectResult(const EngineState& e, const ChainContext& context, const RunNames& names,
                   RunEnd end, PredictionResult& r);

}  // namespace tav
