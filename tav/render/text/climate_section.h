// The climate page of the report: the climate inputs, the day-length factors, the units and the
// water balance.
#pragma once

#include "tav/render/text/run_context.h"

namespace tav {

// Written from the state after the climate page's computations (ComputeClimatePage).
void WriteClimatePage(const EngineState& e, const RunContext& run);

}  // namespace tav
