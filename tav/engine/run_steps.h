// The steps of one TAV run in their order, from the plant file to the outcome.
#pragma once

#include "tav/engine/climate_input.h"
#include "tav/engine/engine.h"

namespace tav {

// How a run's steps ended.
enum class RunEnd {
    Complete,        // through to the outcome (or a perennial's notice)
    NoSoilHorizons,  // stopped by the soil ratings
    SoilTooHard,     // stopped by the soil ratings: texture too hard
    QualityTooHard,  // stopped by the soil quality pass on the prediction page
};

// Reads the plant file run.plantPath, the soil file and the climate (`climate`, or when null the
// climate file of the run), and runs every step of the prediction, writing the report to
// run.report as the steps go. The report header and the warning block are the caller's.
RunEnd RunSteps(EngineState& e, RunContext& run, const ClimateInput* climate = nullptr);

// Clears what TAV clears at the end of every run (the quality factor and the pass flags), so that
// the next run starts as it does in TAV.
void EndOfRunReset(EngineState& e);

}  // namespace tav
