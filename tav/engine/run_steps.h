// The steps of one TAV run in their order, from the plant file to the outcome.
#pragma once

#include <exception>

#include "tav/engine/climate_input.h"
#include "tav/engine/engine.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/run_end.h"
#include "tav/engine/soil.h"

namespace tav {

// Where the run's climate comes from: given values (and a failure to read them, raised at the
// climate step), or when `input` is null the climate file sc.climatePath, read at that step.
struct ClimateSource {
    const ClimateInput* input = nullptr;
    std::exception_ptr error;
};

// Every step of the prediction in TAV's order, computing into `e`: the plant, the soil and its
// ratings, the climate, the climate page, the LR calendar, the GLRs and the seasons. Each file's
// failure is raised where TAV reads that file, after what the files before it changed. What the
// run gives its caller to keep (period labels, phase lines) is set afresh in `e`.
RunEnd ComputeRun(EngineState& e, const StepContext& sc, const ParsedPlant& plant,
                  const ParsedSoil& soil, const ClimateSource& climate);

// The two parts of ComputeRun. The first (the plant, the soil and its ratings) reads nothing of
// the climate: runs that share a plant, a soil and a starting state can make it once and each
// go on from a copy of the state it leaves. It gives Complete when the run goes on to its
// climate. The second is the rest of the run, from the climate to the outcome.
RunEnd ComputePlantAndSoil(EngineState& e, const StepContext& sc, const ParsedPlant& plant,
                           const ParsedSoil& soil);
RunEnd ComputeFromClimate(EngineState& e, const StepContext& sc, const ClimateSource& climate);

// Clears what TAV clears at the end of every run (the quality factor and the pass flags), so that
// the next run starts as it does in TAV.
void EndOfRunReset(EngineState& e);

}  // namespace tav
