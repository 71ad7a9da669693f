/*
 * Turns the values of one climate file into a list of warning texts and changes none of the
 * values. ReadLatitude makes a signed whole number of degrees from the kind of text a file
 * carries, the form CheckPlausibility expects in its input. The check then walks the twelve
 * columns and words each message with Shown. A missing value silences just the rules that need it,
 * and one column can give several warnings.
 */
#include "climate/plausibility.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "formats/day_length.h"

namespace tav {

namespace {

// A value as the files show it: whole numbers without decimals, others with one.
std::string Shown(double v) {
    std::ostringstream s;
    // The 1e9 bound keeps the cast within the range of long long. So 12 gives "12", 12.34 gives
    // "12.3" and 11.96 gives "12.0".
    if (v == std::floor(v) && std::fabs(v) < 1e9)
        s << static_cast<long long>(v);
    else
        s << std::fixed << std::setprecision(1) << v;
    return s.str();
}

}  // namespace

std::optional<int> ReadLatitude(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t') ++s;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // strtod also accepts words such as "inf" and "nan", so finding a number is not enough.
    if (end == s || !std::isfinite(v)) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    double lat = v;
    if (*end == 'S' || *end == 's') {
        // The letter alone gives the side, so "-12 S" is refused rather than turned into 12 north.
        if (v < 0) return std::nullopt;
        lat = -v;
        ++end;
    } else if (*end == 'N' || *end == 'n') {
        if (v < 0) return std::nullopt;
        ++end;
    }
    while (*end == ' ' || *end == '\t' || *end == '.') ++end;
    // The range is tested before rounding, so 90.4 is refused instead of becoming 90. lround then
    // takes "51.8 S" to -52.
    if (*end != '\0' || lat < -90 || lat > 90) return std::nullopt;
    return static_cast<int>(std::lround(lat));
}

std::vector<PlausibilityWarning> CheckPlausibility(const ClimateValues& v) {
    std::vector<PlausibilityWarning> out;
    if (v.latitudeUnreadable)
        out.push_back({0, 0,
                       "the latitude \"" + v.latitudeText +
                           "\" cannot be read (degrees, then N or S); the day lengths cannot be "
                           "checked against it"});
    auto at = [&](int item, int column) -> const std::optional<double>& {
        return v.items[static_cast<std::size_t>(item - 1)][static_cast<std::size_t>(column - 1)];
    };
    // Whether the latitude's civil day lengths can be compared: the suite computes them from 60 S
    // to 60 N.
    const bool compareDays = v.latitude && *v.latitude >= -60 && *v.latitude <= 60 && v.kind &&
                             v.startPeriod >= 1 && v.startPeriod <= v.kind->periodsPerYear;
    for (int j = 1; j <= 12; ++j) {
        std::string label = v.labels[static_cast<std::size_t>(j - 1)];
        // A label of blanks only ends up empty: npos as the count erases it all, and npos + 1 is 0
        // in the second erase.
        label.erase(0, label.find_first_not_of(' '));
        label.erase(label.find_last_not_of(' ') + 1);
        const std::string period =
            "period " + std::to_string(j) + (label.empty() ? "" : " (" + label + ")") + ": ";
        // item above item: {higher item, lower item, names, rule}
        struct Order {
            int low, high;
            const char* lowName;
            const char* highName;
        };
        for (const Order& o : {Order{9, 8, "tlow (item 9)", "tmin (item 8)"},
                               Order{8, 7, "tmin (item 8)", "tmax (item 7)"},
                               Order{10, 11, "wind (item 10)", "wind_max (item 11)"}}) {
            const auto& lo = at(o.low, j);
            const auto& hi = at(o.high, j);
            // Equal values pass, and the warning is filed under the item that should be the lower
            // one.
            if (lo && hi && *lo > *hi)
                out.push_back({o.low, j,
                               period + o.lowName + " " + Shown(*lo) + " is above " + o.highName +
                                   " " + Shown(*hi) + " (it may not exceed it)"});
        }
        static constexpr const char* kAmounts[] = {"rain (item 1)", "evaporation (item 2)",
                                                   "irrigation (item 3)"};
        for (int i = 1; i <= 3; ++i) {
            const auto& a = at(i, j);
            if (a && *a < 0)
                out.push_back({i, j,
                               period + kAmounts[i - 1] + " " + Shown(*a) +
                                   " is negative (an amount is 0 or more)"});
        }
        const auto& day = at(5, j);
        // A missing day length moves on to the next column, so a rule placed below this line would
        // be skipped with it.
        if (!day) continue;
        if (*day < 0 || *day > 24) {
            out.push_back(
                {5, j,
                 period + "day length (item 5) " + Shown(*day) + " hours is outside 0 to 24"});
        } else if (compareDays) {
            // compareDays has established that the latitude and the kind are set, so both can be
            // dereferenced here.
            const double civil =
                CivilDayLength(*v.latitude, DayLengthDay(*v.kind, v.startPeriod, j));
            // With a civil day of 12.5 hours, 10.5 is exactly at the tolerance and passes, while
            // 10 is flagged.
            if (std::fabs(*day - civil) > kDayLengthTolerance) {
                std::ostringstream s;
                s << std::fixed << std::setprecision(1) << civil;
                out.push_back(
                    {5, j,
                     period + "day length (item 5) " + Shown(*day) + " hours is far from the " +
                         s.str() + " hours of the civil day at latitude " +
                         std::to_string(std::abs(*v.latitude)) + (*v.latitude < 0 ? " S" : " N") +
                         " (more than " + Shown(kDayLengthTolerance) + " hours apart)"});
            }
        }
    }
    return out;
}

}  // namespace tav
