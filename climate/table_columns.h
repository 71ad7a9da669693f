// The columns of a climate table: one row per period of a station, one column per value.
#pragma once

#include <array>
#include <string>

#include "climate/climate_state.h"
#include "climate/site_texts.h"

namespace tav {

// The columns in the order an export writes them: the station's file, kind, period and latitude,
// the eleven climate items, then the identification texts.
inline constexpr std::array<const char*, 29> kTableColumns = {
    "file",      "kind",      "period",     "latitude",  "rain",   "evap",   "irrig",    "flood",
    "daylength", "solar",     "tmax",       "tmin",      "tlow",   "wind",   "wind_max", "station",
    "country",   "longitude", "station_no", "elevation", "years",  "author", "date",     "provider",
    "sources",   "interest",  "remark1",    "remark2",   "remark3"};
inline constexpr int kTableColumnCount = static_cast<int>(kTableColumns.size());

inline constexpr int kFileColumn = 0;
inline constexpr int kKindColumn = 1;
inline constexpr int kPeriodColumn = 2;
inline constexpr int kLatitudeColumn = 3;
// Climate item i (1 to 11) is column kItemColumn0 + i.
inline constexpr int kItemColumn0 = 3;
inline constexpr int kFirstTextColumn = 15;
inline constexpr int kTextColumns = kTableColumnCount - kFirstTextColumn;

inline int ItemColumn(int item) {
    return kItemColumn0 + item;
}

// The column's index, or -1 when no column has that name.
int TableColumnIndex(const std::string& name);

// True when a table must have the column: every column but the day length and the texts.
bool RequiredColumn(int column);

// The text that text column `column` holds in a build: the site name, the country, ...
std::string& TextOfColumn(ClimateBuild& build, int column);
const std::string& TextOfColumn(const ClimateBuild& build, int column);

// The rules of CLIMATE's typed text that text column `column` holds.
SiteText SiteTextOfColumn(int column);

}  // namespace tav
