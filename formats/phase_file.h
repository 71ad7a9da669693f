// The lines that a run of a phase sequence appends to PHASE.DAT, and their writer (the reader is
// formats/phase_reader.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tav {

// A 4-character field: the number's text cut to 4 characters or filled with blanks to 4.
std::string PhaseField(float v);
// "DU ", "GLR " or "LGS " followed by the twelve fields of periods 1 to 12.
// The values are indexed by period, 1 to 12 (index 0 is not used).
std::string PhaseLine(const std::string& prefix, const std::array<int16_t, 13>& values);
std::string PhaseLine(const std::string& prefix, const std::array<float, 13>& values);
// "SUM " and the whole text of SUMDU, filled with blanks to at least 4 characters, never cut.
std::string PhaseSumLine(float sumdu);
// Appends one line to the phase file, creating it when missing.
void AppendPhaseLine(const std::string& path, const std::string& line);

}  // namespace tav
