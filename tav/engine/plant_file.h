// The plant file: identification lines, relationship blocks and key values, and the plant section
// of the report.
#pragma once

#include <string>

#include "common/text_out.h"
#include "tav/engine/engine_state.h"

namespace tav {

// The relationship table has room for this many blocks; further blocks are read and ignored.
inline constexpr int kMaxRelationshipBlocks = 25;

// Reads the plant file at `path` into the relationship table T and the key values of `e`, and
// writes the plant section to `report`: in mode "FULL" every shown identification line and the
// key data section, in any other mode only the continuation lines (those beginning with three
// blanks). A file without a "***" line or with a truncated last block is a FatalError naming the
// file and the line.
void ReadPlantFile(EngineState& e, const std::string& path, const std::string& reportMode,
                   TextOut& report);

// The key data section (mode "FULL"), ending with a form feed and no line end.
void WriteKeyData(const EngineState& e, TextOut& report);

}  // namespace tav
