// The climate file as TAV reads it, and the climate page's computations: day-length factors,
// development units and the water balance.
#pragma once

#include <string>

#include "tav/engine/engine.h"

namespace tav {

// Reads the run's climate file (run.climatePath, or the context's climate directory and
// climateName) into the climate inputs and the period headings.
void ReadClimateFile(EngineState& e, RunContext& run);
// The day-length factors (rows 12 and 13), the development units and the water balance, with
// their progress lines on the console.
void ComputeClimatePage(EngineState& e, const StepContext& sc);

// "CLIMATES/" + periodDirectory + "/" + climateDataKind + "/" + the climate file name.
std::string climateFilePath(const ChainContext& context, const std::string& climateName);
// The period length D of the run's climate kind (30, 10 or 7). A context that gives no positive
// length is a FatalError, so that no step divides by it.
float runDaysPerPeriod(const ChainContext& context);

}  // namespace tav
