// The lines that a run of a phase sequence appends to PHASE.DAT.
#pragma once

#include <string>

#include "tav/engine/engine_state.h"

namespace tav {

// A 4-character field: the number's text cut to 4 characters or filled with blanks to 4.
std::string phaseField(float v);
// "DU ", "GLR " or "LGS " followed by the twelve fields of periods 1 to 12.
std::string phaseLine(const std::string& prefix, const PeriodInts& values);
std::string phaseLine(const std::string& prefix, const PeriodFloats& values);
// "SUM " and the whole text of SUMDU, filled with blanks to at least 4 characters, never cut.
std::string phaseSumLine(float sumdu);
// Appends one line to the phase file, creating it when missing.
void appendPhaseLine(const std::string& path, const std::string& line);

}  // namespace tav
