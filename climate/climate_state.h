// The program state of CLIMATE: the item labels loaded at start and the data set being built.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/climate_kind.h"
#include "formats/climate_file.h"

namespace tav {

// How far the solar radiation help has gone for the file being built.
enum class SolarHelpState { None, Fresh, Used };

// One climate data set; rebuilt from scratch for every new file: what its file holds, and what
// the dialogue keeps while it is built.
struct ClimateBuild : ClimateFileContent {
    int startPeriod = 1;           // 1 to 12, 36 or 52 by time step
    bool faoSource = false;        // kind 2 with the FAO data set: units converted after entry
    int latitude = 0;              // whole degrees, -60 to 60, negative south
    std::string hemisphere;        // "North" or "South"
    std::string hemisphereLetter;  // "N" or "S"
    SolarHelpState solarHelp = SolarHelpState::None;
};

struct ClimateState {
    std::vector<std::string> itemLabels;  // "CLIM 1. Rainfall (mm)" ... item 11
    ClimateBuild build;
};

// Fills the item labels from the climate file's list (ClimateItemLabel).
void LoadItemLabels(ClimateState& state);

}  // namespace tav
