// The climate file as TAV reads it, and the climate page of the report.
#pragma once

#include "tav/engine/engine.h"

namespace tav {

// Reads the run's climate file into the climate inputs and the period headings.
void ReadClimateFile(EngineState& e, RunContext& run);
// Writes the climate page, running the development units and the water balance on the way.
void PrintClimateInputs(EngineState& e, RunContext& run);

}  // namespace tav
