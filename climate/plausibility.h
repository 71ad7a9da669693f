// What a climate file's values mean, checked: values the suite still takes (TAV reads them as
// they are) but that no real station gives, such as a minimum temperature above the maximum.
// `climate import` and `tav check` report them as warnings, naming the period and the rule.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/climate_kind.h"

namespace tav {

// The items of one climate file as numbers: items[i - 1][j - 1] is item i (1 rain ... 11 wind
// max) of column j; an item not known is left out of the checks.
struct ClimateValues {
    std::array<std::array<std::optional<double>, 12>, 11> items{};
    const ClimateKindInfo* kind = nullptr;  // with startPeriod, for the latitude's day lengths
    int startPeriod = 0;                    // the period of the year of column 1 (0: not known)
    std::optional<int> latitude;            // whole degrees, negative south
    bool latitudeUnreadable = false;        // the file's latitude line holds no latitude
    std::string latitudeText;               // as the file gives it (for the message)
    std::array<std::string, 12> labels;     // the period names, for the messages ("" for none)
};

struct PlausibilityWarning {
    int item = 0;    // 1 to 11, the item whose line the warning is about; 0 for the latitude
    int column = 0;  // 1 to 12; 0 for the latitude
    std::string text;
};

// How far a day length may lie from the civil day length of the latitude before it is flagged:
// files may give the day from sunrise to sunset, up to about an hour shorter than the civil day.
inline constexpr double kDayLengthTolerance = 2.0;

// The warnings of the values, by column and then by rule: tlow above tmin, tmin above tmax, wind
// above wind_max, a negative rain, evaporation or irrigation, a day length outside 0 to 24 hours
// or more than kDayLengthTolerance hours from the latitude's, and a latitude that cannot be read.
std::vector<PlausibilityWarning> CheckPlausibility(const ClimateValues& values);

// Reads a latitude as the climate files give it (" 42 N", "51.8 S", "-12"): whole degrees,
// negative south; nothing when the text holds no latitude from 90 S to 90 N.
std::optional<int> ReadLatitude(const std::string& text);

}  // namespace tav
