// The two integer conversions are total: whatever a formula gives for absurd data (a NaN, an
// infinity, a value beyond the target range), the result is a defined integer, never undefined
// behaviour. Values beyond 16 bits saturate; FitsInt16 tells a reader when to refuse them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/arith.h"

namespace tav {
namespace {

TEST(ReliabilityArith, ConversionsAreTotal) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        int16_t int16;
        int up;
        bool fits;
    } cases[] = {
        {2.5, 2, 3, true},  // halves: to even, and up
        {-2.5, -2, -2, true},
        {32767.4, 32767, 32767, true},
        {32767.5, 32767, 32768, false},  // would round to 32768
        {-32768.5, -32768, -32768, true},
        {-32768.6, -32768, -32769, false},
        {1e9, 32767, 1000000000, false},
        {-1e9, -32768, -1000000000, false},
        {1e300, 32767, std::numeric_limits<int>::max(), false},
        {-1e300, -32768, std::numeric_limits<int>::min(), false},
        {inf, 32767, std::numeric_limits<int>::max(), false},
        {-inf, -32768, std::numeric_limits<int>::min(), false},
        {nan, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToInt16(c.x), c.int16) << c.x;
        EXPECT_EQ(IntUp(c.x), c.up) << c.x;
        EXPECT_EQ(FitsInt16(c.x), c.fits) << c.x;
    }
}

}  // namespace
}  // namespace tav
