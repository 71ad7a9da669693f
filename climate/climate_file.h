// The climate file: its item labels, its period labels and the writer of the whole file.
#pragma once

#include <array>
#include <string>

#include "climate/climate_state.h"

namespace tav {

// The labels of the twelve columns of a file of the kind starting at `startPeriod`: month names
// rotated to the starting month, or the period or week numbers in free format, wrapping round
// the year.
std::array<std::string, 12> PeriodLabels(const ClimateKindInfo& kind, int startPeriod);

// The path of the data set's file: "CLIMATES/MONTHS/ACTUAL/SITE1.CML".
std::string climateFilePath(const ClimateBuild& build);

// The 59 lines of the file, each ended by CR LF.
std::string ClimateFileText(const ClimateState& state);

// Writes the file in its kind's directory (created when missing) through a work file that is
// renamed into place, so that no half-written climate file is ever left under its name.
void WriteClimateFile(const ClimateState& state);

}  // namespace tav
