// The plausibility rules at their edges: equal values pass, the latitude reads as the files write
// it, and day lengths are compared only where the latitude's can be computed.
#include <gtest/gtest.h>

#include "climate/plausibility.h"

namespace tav {
namespace {

TEST(Plausibility, LatitudesReadAsTheFilesWriteThem) {
    const struct {
        const char* text;
        std::optional<int> want;
    } cases[] = {{"42 N", 42},           {" 43 S", -43},           {"0", 0},
                 {"-12", -12},           {"51.8 n", 52},           {"90 S", -90},
                 {"abc", std::nullopt},  {"", std::nullopt},       {"91 N", std::nullopt},
                 {"-5 S", std::nullopt}, {"42 N x", std::nullopt}, {"nan", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadLatitude(c.text), c.want);
    }
}

TEST(Plausibility, EqualValuesPassAndOnlyKnownValuesAreChecked) {
    ClimateValues v;
    for (int j = 0; j < 12; ++j) {
        v.items[6][j] = 10;  // tmax
        v.items[7][j] = 10;  // tmin equal to tmax: no warning
        v.items[8][j] = 10;  // tlow
        v.items[0][j] = 0;   // rain 0
    }
    EXPECT_TRUE(CheckPlausibility(v).empty());
    v.items[7][3] = 10.5;  // tmin above tmax and tlow below it
    const auto w = CheckPlausibility(v);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].item, 8);
    EXPECT_EQ(w[0].column, 4);
    // A day length is compared with the latitude's only where both are known (60 S to 60 N).
    ClimateValues d;
    d.kind = ClimateKindInfoOf(1);
    d.startPeriod = 6;
    d.items[4][0] = 3.0;  // June, far from any latitude's but the far south
    d.latitude = 75;
    EXPECT_TRUE(CheckPlausibility(d).empty());
    d.latitude = 52;
    ASSERT_EQ(CheckPlausibility(d).size(), 1u);
    d.startPeriod = 0;
    EXPECT_TRUE(CheckPlausibility(d).empty());
}

}  // namespace
}  // namespace tav
