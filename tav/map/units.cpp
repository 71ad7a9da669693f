/*
 * Finds the factors that turn a raster's values into climate file units. ConversionFor normalises
 * the unit's spelling, picks the unit list that suits the item, and fills one multiplier and one
 * offset for each of twelve periods. Rates per day or per second also need DaysOfPeriod, so their
 * multipliers can differ from period to period. The unit lists are constant, and no call depends
 * on an earlier one.
 */
#include "tav/map/units.h"

#include <cctype>
#include <vector>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "tav/map/manifest.h"

namespace tav::map {

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Spelling variants to one form: no blanks at the ends, "**" and "^" of powers dropped, "/"
// and "." kept as written.
std::string Normalised(const std::string& units) {
    // "W m**-2" and "W m^-2" both become "W m-2". Blanks inside the text stay, so the unit lists
    // need a spelling for each such form.
    std::string s;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units.compare(i, 2, "**") == 0) {
            // Steps over the second star; the loop's own step passes the first.
            ++i;
            continue;
        }
        if (units[i] == '^') continue;
        s += units[i];
    }
    const auto b = s.find_first_not_of(' ');
    const auto e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

enum class Dim { Temperature, Wind, Solar, Water, Hours, Fraction };

// Any number from 9 up, or below 0, counts as wind, so the caller must pass a valid item.
Dim DimOf(int item) {
    switch (item) {
        case 0:
        case 1:
        case 2:
            return Dim::Water;
        case 3:
            return Dim::Fraction;
        case 4:
            return Dim::Hours;
        case 5:
            return Dim::Solar;
        case 6:
        case 7:
        case 8:
            return Dim::Temperature;
        default:
            return Dim::Wind;
    }
}

// A unit: its names, and how a value in it becomes the climate file's unit (`perDay`: the value
// is per day, times the period's days; `perSecond`: per second, times the period's seconds).
struct Unit {
    // The first name is the one the error message in ConversionFor shows.
    std::vector<const char*> names;
    // Multiplied first, then added: 50 °F gives 50 * 5/9 - 160/9 = 10 °C.
    double mul, add;
    bool perDay = false;
};

// The lists are built once and live until the program ends, so the returned reference stays valid.
// The first matching name wins, so a spelling must not stand for two units of one list.
const std::vector<Unit>& UnitsOf(Dim d) {
    static const std::vector<Unit> kTemperature = {
        {{"degC", "°C", "C", "Celsius", "celsius", "degree_Celsius", "degrees_Celsius", "degrees_C",
          "deg_C", "deg C"},
         1,
         0},
        {{"K", "kelvin", "Kelvin", "degK", "degrees_K"}, 1, -273.15},
        {{"degF", "°F", "F", "Fahrenheit", "fahrenheit", "degree_Fahrenheit", "degrees_Fahrenheit",
          "degrees_F", "deg_F"},
         5.0 / 9.0,
         -32 * 5.0 / 9.0},
    };
    static const std::vector<Unit> kWind = {
        {{"km/h", "km h-1", "km/hr", "kmh", "kph"}, 1, 0},
        {{"m/s", "m s-1", "m.s-1", "m/sec"}, 3.6, 0},
    };
    // One watt through a day of 86400 s is 0.0864 MJ, so 200 W m-2 becomes 17.28 MJ m-2 a day.
    static const std::vector<Unit> kSolar = {
        {{"MJ m-2 day-1", "MJ/m2/day", "MJ m-2 d-1", "MJ/m2/d", "MJ m-2", "MJ/m2"}, 1, 0},
        {{"kJ m-2 day-1", "kJ/m2/day", "kJ m-2 d-1", "kJ m-2", "kJ/m2"}, 1e-3, 0},
        {{"J m-2 day-1", "J/m2/day", "J m-2 d-1", "J m-2", "J/m2"}, 1e-6, 0},
        {{"W m-2", "W/m2", "W m-2 day-1"}, 0.0864, 0},
    };
    // A kilogram of water on a square metre is 1 mm deep. Plain "mm" is already the period's
    // total; a rate per second is first made daily by 86400, then multiplied by the days through
    // `perDay`.
    static const std::vector<Unit> kWater = {
        {{"mm", "kg m-2", "kg/m2", "mm/period"}, 1, 0},
        {{"mm/day", "mm day-1", "mm d-1", "mm/d"}, 1, 0, true},
        {{"kg m-2 s-1", "kg/m2/s", "kg m-2 s-1", "mm/s", "mm s-1"}, 86400, 0, true},
        {{"in", "inch", "inches"}, 25.4, 0},
    };
    static const std::vector<Unit> kHours = {{{"h", "hour", "hours", "hr"}, 1, 0}};
    static const std::vector<Unit> kFraction = {{{"1", "0-1", "fraction"}, 1, 0}};
    switch (d) {
        case Dim::Temperature:
            return kTemperature;
        case Dim::Wind:
            return kWind;
        case Dim::Solar:
            return kSolar;
        case Dim::Water:
            return kWater;
        case Dim::Hours:
            return kHours;
        default:
            return kFraction;
    }
}

}  // namespace

// `period` counts from 1 and is not checked; 0 would index before the month table.
int DaysOfPeriod(int kind, int period) {
    const int perYear = ClimateKindInfoOf(kind)->periodsPerYear;
    if (perYear == 12) return kMonthDays[period - 1];
    if (perYear == 36) {
        // Period 6 is the last third of February: third is 2, the month index is 5 / 3 = 1, and 28
        // - 20 leaves 8 days.
        const int third = (period - 1) % 3;
        return third < 2 ? 10 : kMonthDays[(period - 1) / 3] - 20;
    }
    // 51 weeks of 7 days and one of 8 make 365.
    return period == 52 ? 8 : 7;
}

UnitConversion ConversionFor(int item, const std::string& units, int kind, int start,
                             const std::string& what) {
    UnitConversion c;
    c.mul.fill(1);
    c.add.fill(0);
    const std::string u = Normalised(units);
    // Leaves multipliers of 1, offsets of 0 and `identity` at its default of true.
    if (u.empty()) return c;
    const Dim d = DimOf(item);
    for (const Unit& unit : UnitsOf(d))
        for (const char* name : unit.names) {
            if (u != name) continue;
            const int perYear = ClimateKindInfoOf(kind)->periodsPerYear;
            for (int p = 0; p < 12; ++p) {
                // Wraps past the year's end while counting from 1: with 36 periods and start 35, p
                // = 0 to 3 gives 35, 36, 1, 2.
                const int period = (start + p - 1) % perYear + 1;
                c.mul[p] = unit.mul * (unit.perDay ? DaysOfPeriod(kind, period) : 1);
                c.add[p] = unit.add;
            }
            // "mm/day" has a multiplier of 1 in the list but still depends on the days, hence the
            // test of perDay.
            c.identity = unit.mul == 1 && unit.add == 0 && !unit.perDay;
            return c;
        }
    // Reached when no name matched; a unit that belongs to another kind of item, such as "mm" for
    // a temperature, ends here too.
    std::string known;
    for (const Unit& unit : UnitsOf(d))
        known += (known.empty() ? "" : ", ") + std::string(unit.names[0]);
    throw FatalError(what + ": unknown units \"" + units + "\" for the item \"" +
                     kItemNames[static_cast<std::size_t>(item)] + "\" (known: " + known + ")");
}

}  // namespace tav::map
