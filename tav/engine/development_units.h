// Thermal units, development units and their ratings (factors 18 and 24).
#pragma once

#include "tav/engine/engine.h"

namespace tav {

void RunDevelopmentUnits(EngineState& e, RunContext& run);
// The same steps with the cardinal temperatures of the quality relationship; fills L(23, .) only.
void RunDevelopmentQuality(EngineState& e, RunContext& run);

}  // namespace tav
