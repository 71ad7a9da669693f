// The plant section of the report: identification lines and key data.
#pragma once

#include <string>

#include "common/text_out.h"
#include "tav/engine/engine_state.h"
#include "tav/engine/plant_file.h"

namespace tav {

// In mode "FULL" every shown identification line and the key data section, in any other mode
// only the continuation lines (those beginning with three blanks).
void WritePlantSection(const EngineState& e, const ParsedPlant& plant,
                       const std::string& reportMode, TextOut& report);

// The key data section (mode "FULL"), ending with a form feed and no line end.
void WriteKeyData(const EngineState& e, TextOut& report);

}  // namespace tav
