// The colours of the pages. Limitation ratings 0 to 9 take one sequential scale whose lightness
// falls steadily from 0 (light yellow, no limitation) to 9 (dark purple), so that the classes stay
// apart for colour-blind readers and in grey print; the two season codes have patterns of their
// own.
#pragma once

#include <string>

namespace tav::html {

// Fill colour of a limitation rating; ratings below 0 take the colour of 0, above 9 that of 9.
const char* RatingFill(int lr);
// Text colour that reads on RatingFill(lr).
const char* RatingInk(int lr);

// The performance class of a rating: "high", "moderate", "low", "nil", "rapid death".
const char* RatingClass(int lr);

struct RatingClassInfo {
    int low, high;      // ratings of the class
    const char* label;  // "0-2 high" ...
};
inline constexpr RatingClassInfo kRatingClasses[] = {
    {0, 2,
     "0\xE2\x80\x93"
     "2 high"},
    {3, 4,
     "3\xE2\x80\x93"
     "4 moderate"},
    {5, 6,
     "5\xE2\x80\x93"
     "6 low"},
    {7, 8,
     "7\xE2\x80\x93"
     "8 nil"},
    {9, 9, "9 rapid death"},
};

// Colours of the season codes, drawn with patterns (RanOutPattern, DeathPattern in svg.h).
inline constexpr const char* kRanOutFill = "#e8e8e8";
inline constexpr const char* kRanOutStripe = "#707070";
inline constexpr const char* kDeathFill = "#000000";
inline constexpr const char* kDeathMark = "#ffffff";

// Lines of the water balance chart: colours told apart by colour-blind readers (blue, vermilion,
// bluish green), each also with its own marker and dash.
inline constexpr const char* kStoreColour = "#0072b2";
inline constexpr const char* kDeficitColour = "#d55e00";
inline constexpr const char* kSurplusColour = "#009e73";
inline constexpr const char* kAvailableColour = "#56b4e9";
inline constexpr const char* kUnitsColour = "#9ecae1";
inline constexpr const char* kAccumulatedColour = "#08306b";

}  // namespace tav::html
