// The climate file as the engine uses it: its reading (formats/climate_file.h) put into the state.
#pragma once

#include "formats/climate_file.h"
#include "tav/engine/engine_state.h"

namespace tav {

// Puts the climate into the run's climate inputs and its period names into e.periodLabels.
// Refuses, as the reader does, a whole-number item beyond the 16-bit range.
void ApplyClimateInput(EngineState& e, const ClimateInput& climate);

}  // namespace tav
