// The plant file as the engine uses it: its reading (formats/plant_file.h) put into the state.
#pragma once

#include "formats/plant_file.h"
#include "tav/engine/engine_state.h"

namespace tav {

// Puts the plant into the relationship table T and the key values of `e`, then raises the read's
// failure if it had one (the key values then stay as they were).
void ApplyPlant(EngineState& e, const ParsedPlant& plant);

}  // namespace tav
