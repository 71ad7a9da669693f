// Day lengths of the twelve periods of a climate file, worked out from the site's latitude.
#pragma once

#include <array>
#include <string>

#include "common/climate_kind.h"

namespace tav {

// The day of the year (1 to 360, or 1 to 364 for weeks) near the middle of column j (1 to 12)
// of a file of the kind that starts at period `startPeriod`.
int DayLengthDay(const ClimateKindInfo& kind, int startPeriod, int column);

// The civil day length in hours (sun's centre 6 degrees below the horizon) on day d at latitude
// `latitude` (whole degrees, -60 to 60), rounded to single precision.
float CivilDayLength(int latitude, int day);

// The day-length text: the free format of the hours, cut after the first decimal (" 12.8", " 9.8").
std::string DayLengthText(float hours);

// The texts of columns 1 to 12.
std::array<std::string, 12> DayLengths(const ClimateKindInfo& kind, int startPeriod, int latitude);

// A corrected day length typed by the user as it goes into the file: its free-format text, cut to
// the 6 characters of a file field when only decimals are lost by the cut. Empty when the value
// cannot be written within a field without changing its magnitude.
std::string CorrectedDayLengthText(float value);

}  // namespace tav
