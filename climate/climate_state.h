// The program state of CLIMATE: the item labels loaded at start and the data set being built.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/climate_kind.h"

namespace tav {

inline constexpr int kClimateItems = 11;
inline constexpr int kClimateColumns = 12;
// Climate item 5 (day length) is held as text; its grid row is not used.
inline constexpr int kDayLengthItem = 5;
inline constexpr int kSolarItem = 6;

// How far the solar radiation help has gone for the file being built.
enum class SolarHelpState { None, Fresh, Used };

// The identification texts of a climate file, as typed.
struct ClimateIdentification {
    std::string longitude;
    std::string country;
    std::string stationNumber;
    std::string elevation;
    std::string yearsOfData;
    std::string author;
    std::string date;
    std::string provider;
    std::string printedSources;
    std::string specialReasons;
    std::array<std::string, 3> remarks;
};

// One climate data set; rebuilt from scratch for every new file.
struct ClimateBuild {
    const ClimateKindInfo* kind = nullptr;
    int startPeriod = 1;     // 1 to 12, 36 or 52 by time step
    bool faoSource = false;  // kind 2 with the FAO data set: units converted after entry
    std::string siteName;
    std::string storedName;        // upper-cased base name and extension, "SITE1.CML"
    int latitude = 0;              // whole degrees, -60 to 60, negative south
    std::string hemisphere;        // "North" or "South"
    std::string hemisphereLetter;  // "N" or "S"
    std::string latitudeText;      // " 43 S"
    std::array<std::string, kClimateColumns> periodLabels;
    std::array<std::string, kClimateColumns> dayLengths;
    // grid[i - 1][j - 1]: item i, column j.
    std::array<std::array<int16_t, kClimateColumns>, kClimateItems> grid{};
    SolarHelpState solarHelp = SolarHelpState::None;
    ClimateIdentification identification;
};

struct ClimateState {
    std::vector<std::string> itemLabels;  // "CLIM 1. Rainfall (mm)" ... item 11
    ClimateBuild build;
};

// Fills the item labels from the built-in list (which ends with "LAST").
void LoadItemLabels(ClimateState& state);

}  // namespace tav
