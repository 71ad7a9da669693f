// The climate file's writer: its item labels and the whole file (its period labels and the reader
// are in formats/climate_file.h).
#pragma once

#include <array>
#include <string>

#include "climate/climate_state.h"
#include "formats/climate_file.h"

namespace tav {

// The path of the data set's file: "CLIMATES/MONTHS/ACTUAL/SITE1.CML".
std::string climateFilePath(const ClimateBuild& build);

// The 59 lines of the file, each ended by CR LF.
std::string ClimateFileText(const ClimateState& state);

// Writes the file in its kind's directory (created when missing) through a work file that is
// renamed into place, so that no half-written climate file is ever left under its name.
void WriteClimateFile(const ClimateState& state);

}  // namespace tav
