// Units of the climate rasters: what a raster's values are in, converted to the units of a
// climate file (°C, km/h, MJ/m²/day, mm per period, hours, 0 or 1) before the rounding a climate
// file applies.
#pragma once

#include <array>
#include <string>

namespace tav::map {

// value_in_file_units = value * mul[p] + add[p] for period p (0 to 11) of the twelve.
struct UnitConversion {
    std::array<double, 12> mul{}, add{};
    bool identity = true;
};

// The conversion of `units` for the climate item `item` (index of kItemNames) of a grid of
// `kind` whose first period is `start`. Empty units are the item's own. FatalError naming the
// unit, `what` (the raster) and the units the item takes when the suite does not know it.
UnitConversion ConversionFor(int item, const std::string& units, int kind, int start,
                             const std::string& what);

// The days of period `period` (1 to 12, 36 or 52) of the year for a climate kind: months of a
// year of 365 days; ten-day periods of 10, 10 and the rest of the month; weeks of 7 days, the
// last of 8.
int DaysOfPeriod(int kind, int period);

}  // namespace tav::map
