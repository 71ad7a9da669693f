// The period-by-period water balance of the rooted soil.
#pragma once

#include "tav/engine/engine.h"

namespace tav {

void RunWaterBalance(EngineState& e, const RunContext& run);

}  // namespace tav
