// The colours of the pages. Limitation ratings 0 to 9 take the suite's one class palette
// (tav/render/class_palette.h), shared with the map pictures; the two season codes have patterns of
// their own.
#pragma once

#include <string>

#include "tav/render/class_palette.h"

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
inline constexpr const char* kRanOutFill = palette::kRanOut.hex;
inline constexpr const char* kRanOutStripe = palette::kRanOutStripe.hex;
inline constexpr const char* kDeathFill = palette::kDeath.hex;
inline constexpr const char* kDeathMark = palette::kDeathMark.hex;

// Lines of the water balance chart: colours told apart by colour-blind readers (blue, vermilion,
// bluish green), each also with its own marker and dash.
inline constexpr const char* kStoreColour = "#0072b2";
inline constexpr const char* kDeficitColour = "#d55e00";
inline constexpr const char* kSurplusColour = "#009e73";
inline constexpr const char* kAvailableColour = "#56b4e9";
inline constexpr const char* kUnitsColour = "#9ecae1";
inline constexpr const char* kAccumulatedColour = "#08306b";

}  // namespace tav::html
