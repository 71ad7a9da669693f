// The suite's own rounding to the nearest even whole number against the library's, and the 16-bit
// range test at its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "common/arith.h"

namespace tav {
namespace {

TEST(NearestEven, IsTheLibrarysNearbyInt) {
    const double inf = std::numeric_limits<double>::infinity();
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and taking the floor would
    // give 1 where 0 is right. 4503599627370495.5 is 2^52 - 0.5, the last double with a half; from
    // 2^52 on every double is whole and must come back unchanged. 313.49999f is stored as 313.5,
    // since floats of that size lie about 0.00003 apart, so it is a tie that goes to 314.
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            1.5,
                            2.5,
                            -0.5,
                            -1.5,
                            -2.5,
                            0.49999999999999994,
                            -0.49999999999999994,
                            32767.5,
                            -32768.5,
                            32766.5,
                            1e-300,
                            -1e-300,
                            4503599627370495.5,
                            -4503599627370495.5,
                            4503599627370496.0,
                            9007199254740993.0,
                            1e300,
                            -1e300,
                            inf,
                            -inf,
                            static_cast<double>(313.49999f),
                            7500 * static_cast<double>(0.0418f)};
    for (double x : cases) {
        EXPECT_EQ(NearestEven(x), std::nearbyint(x)) << x;
        // The sign of a zero is left open: for -0.5 nearbyint gives -0.0, and either zero from
        // NearestEven passes. Results other than zero must agree in sign.
        EXPECT_EQ(std::signbit(NearestEven(x)) || NearestEven(x) == 0,
                  std::signbit(std::nearbyint(x)) || std::nearbyint(x) == 0)
            << x;
    }
    // NaN is unequal to itself, so it cannot stand in the list above, which compares with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(NearestEven(std::nan(""))));
    // The fixed seed repeats the same draws, so a failure can be reproduced.
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> wide(-70000, 70000);
    for (int i = 0; i < 100000; ++i) {
        const double x = wide(random);
        // A random draw hardly ever hits a tie, so one is made from it: x = 2.3 gives 2.5, which
        // rounds to 2, and x = 3.3 gives 3.5, which rounds to 4. At this size the sum is exact.
        const double half = std::floor(x) + 0.5;  // exact halves too
        EXPECT_EQ(NearestEven(x), std::nearbyint(x)) << x;
        EXPECT_EQ(NearestEven(half), std::nearbyint(half)) << half;
    }
}

TEST(FitsInt16, EdgesOfTheRange) {
    struct Case {
        double x;
        bool fits;
    };
    // The range is judged after rounding to even, so its ends differ: 32767.5 goes to 32768 and is
    // out, while -32768.5 goes to -32768 and is in.
    const Case cases[] = {{32767.0, true},
                          {32767.4999, true},
                          {32767.5, false},
                          {32768.0, false},
                          {-32768.0, true},
                          {-32768.5, true},
                          {-32768.5001, false},
                          {-32769.0, false},
                          {0.0, true},
                          {std::nan(""), false},
                          {std::numeric_limits<double>::infinity(), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(FitsInt16(c.x), c.fits) << c.x;
        // Casting NaN or a value out of range to int16_t is undefined, so the expected value is
        // formed only where the case fits.
        if (c.fits) {
            EXPECT_EQ(ToInt16(c.x), static_cast<int16_t>(std::nearbyint(c.x))) << c.x;
        }
    }
}

// The two conversions to integers against the library's floor and nearbyint, saturated, at the
// edges of their ranges and on many values around them.
TEST(IntegerConversions, AreTheLibrarysSaturated) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is taken first because it fails both comparisons and would reach the cast. The limits
    // are tested on the floored value, before the cast, which is undefined outside int:
    // 2147483647.5 floors to 2147483647 and gives the maximum.
    const auto floorRef = [](double x) -> int {
        if (std::isnan(x)) return 0;
        const double r = std::floor(x);
        if (r >= 2147483647.0) return std::numeric_limits<int>::max();
        if (r <= -2147483648.0) return std::numeric_limits<int>::min();
        return static_cast<int>(r);
    };
    // Same order as floorRef, but rounding to even before the limits: 32766.5 gives 32766, and
    // 32767.5 becomes 32768 and is held at 32767.
    const auto int16Ref = [](double x) -> int16_t {
        if (std::isnan(x)) return 0;
        const double r = std::nearbyint(x);
        if (r >= 32767.0) return 32767;
        if (r <= -32768.0) return -32768;
        return static_cast<int16_t>(r);
    };
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            -1.5,
                            2.5,
                            -2.5,
                            -1e-300,
                            1e-300,
                            0.49999999999999994,
                            -0.49999999999999994,
                            32766.5,
                            32767.0,
                            32767.4999,
                            32767.5,
                            32768.0,
                            -32767.5,
                            -32768.0,
                            -32768.4999,
                            -32768.5,
                            -32768.5001,
                            -32769.0,
                            2147483646.5,
                            2147483647.0,
                            2147483647.5,
                            2147483648.0,
                            -2147483647.5,
                            -2147483648.0,
                            -2147483648.5,
                            -2147483649.0,
                            4503599627370495.5,
                            -4503599627370495.5,
                            1e300,
                            -1e300,
                            inf,
                            -inf,
                            std::nan("")};
    // Each value goes through both conversions, so the edges of int also test how ToInt16
    // saturates far outside its own range.
    for (double x : cases) {
        EXPECT_EQ(IntDown(x), floorRef(x)) << x;
        EXPECT_EQ(ToInt16(x), int16Ref(x)) << x;
    }
    std::mt19937_64 random(33);
    std::uniform_real_distribution<double> wide(-70000, 70000);
    for (int i = 0; i < 100000; ++i) {
        const double x = wide(random);
        const double half = std::floor(x) + 0.5;
        // Both signs of the half are tried because floor and rounding to even treat them
        // differently: 2.5 gives 2 and 2, -2.5 gives -3 and -2. The factor 40000 carries draws
        // past the range of int: 60000 becomes 2400000000, which must saturate, while 50000
        // becomes 2000000000, which still fits.
        for (double v : {x, half, -half, x * 40000}) {
            EXPECT_EQ(IntDown(v), floorRef(v)) << v;
            EXPECT_EQ(ToInt16(v), int16Ref(v)) << v;
        }
    }
}

}  // namespace
}  // namespace tav
