// The solar radiation help: estimation by analogy with example stations.
#pragma once

#include <array>
#include <string>

#include "climate/climate_state.h"
#include "common/console.h"

namespace tav {

inline constexpr int kStationTables = 3;
inline constexpr int kTableLines = 17;  // 16 stations, a blank line after the eighth

// Line `line` (1 to 17) of table `table` (1 to 3), 66 characters.
const std::string& StationTableLine(int table, int line);
// The line of station k (1 to 16): line k up to 8, line k + 1 from 9 (the blank line is skipped).
const std::string& StationLine(int table, int station);

// The January, April, July and October values from the last 14 characters of a station line.
std::array<float, 4> SeasonalValues(const std::string& stationLine);

// The four seasonal values spread over the year and taken into columns 1 to 12 of a file of the
// kind starting at `startPeriod`, before rounding.
std::array<float, 12> ExpandSeasons(const std::array<float, 4>& seasons,
                                    const ClimateKindInfo& kind, int startPeriod);

// The help's screens: the user picks a table and a station; the derived values are stored in the
// grid at item 6.
void RunSolarHelp(Console& screen, ClimateBuild& build);

}  // namespace tav
