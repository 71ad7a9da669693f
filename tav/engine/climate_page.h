// The climate page's computations: day-length factors, development units and the water balance.
#pragma once

#include "tav/engine/engine.h"

namespace tav {

// The day-length factors (rows 12 and 13), the development units and the water balance, with
// their progress lines.
void ComputeClimatePage(EngineState& e, const StepContext& sc);

// The period length D of the run's climate kind (30, 10 or 7). Settings that give no positive
// length are a FatalError, so that no step divides by it.
float RunDaysPerPeriod(const RunSettings& settings);

}  // namespace tav
