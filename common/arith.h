// Single-precision bookkeeping shared by every computation of the suite.
//
// Kept quantities are float; each formula is evaluated in double from those floats and its result
// is either kept (rounded to float) or turned straight into an integer by one of the two roundings
// below. Both roundings are total: NaN gives 0 and values beyond the target range saturate, so no
// undefined conversion can happen whatever the data.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tav {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "the suite's arithmetic assumes IEC 559 (IEEE 754) floating point");

// Round a double result to the float that the program keeps. Under IEC 559 a value beyond the
// float range becomes an infinity; the steps that can meet such values check for it.
inline float Keep(double x) {
    return static_cast<float>(x);
}

// INT(x): the floor of the double value, saturating at the int range, 0 for NaN. Within the int
// range the truncation toward zero is one step down for a negative value with a fraction.
inline int IntDown(double x) {
    if (x >= -2147483648.0 && x < 2147483648.0) {  // false for NaN
        const int t = static_cast<int>(x);
        return t - (static_cast<double>(t) > x ? 1 : 0);
    }
    if (std::isnan(x)) return 0;
    return x > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// INT(x + 0.5): the floor of the double sum, halves going up.
inline int IntUp(double x) {
    return IntDown(x + 0.5);
}

// The nearest whole number, halves to the even neighbour: std::nearbyint in the default rounding
// mode, without the library call. Adding and taking away 2^52 leaves a double of magnitude below
// 2^52 rounded to a whole number by the addition's own rounding (nearest, ties to even); larger
// magnitudes, infinities and NaN are returned as they are.
inline double NearestEven(double x) {
    constexpr double kTwo52 = 4503599627370496.0;
    if (!(std::fabs(x) < kTwo52)) return x;
    return x >= 0 ? (x + kTwo52) - kTwo52 : (x - kTwo52) + kTwo52;
}

// Conversion to a 16-bit integer: nearest, halves to the even neighbour (of the double value).
// Inside the range, adding and taking away 1.5 x 2^52 rounds by the addition's own rounding
// (nearest, ties to even) whatever the sign; beyond it the value saturates, NaN gives 0.
inline int16_t ToInt16(double x) {
    if (x > -32768.5 && x < 32767.5) {                 // false for NaN
        constexpr double kShift = 6755399441055744.0;  // 1.5 x 2^52
        return static_cast<int16_t>((x + kShift) - kShift);
    }
    if (std::isnan(x)) return 0;
    return x > 0 ? int16_t{32767} : int16_t{-32768};
}

// True when x rounds to a 16-bit integer without saturating: -32768.5 rounds to -32768 (even),
// 32767.5 to 32768; NaN fits nowhere.
inline bool FitsInt16(double x) {
    return x >= -32768.5 && x < 32767.5;
}

// The float nearest to a decimal constant written in a formula.
constexpr float Kf(double x) {
    return static_cast<float>(x);
}

}  // namespace tav
