// The climate file as TAV reads it, and the climate page of the report.
#pragma once

#include <string>

#include "tav/engine/engine.h"

namespace tav {

// Reads the run's climate file into the climate inputs and the period headings.
void ReadClimateFile(EngineState& e, RunContext& run);
// Writes the climate page, running the development units and the water balance on the way.
void PrintClimateInputs(EngineState& e, RunContext& run);

// "CLIMATES/" + periodDirectory + "/" + climateDataKind + "/" + the climate file name.
std::string climateFilePath(const ChainContext& context, const std::string& climateName);
// The period length D of the run's climate kind (30, 10 or 7). A context that gives no positive
// length is a FatalError, so that no step divides by it.
float runDaysPerPeriod(const ChainContext& context);

}  // namespace tav
