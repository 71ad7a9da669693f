#include "tav/engine/development_units.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"
#include "tav/console/console_observer.h"
#include "tav/render/text/run_context.h"
#include "tests/support/step_reports.h"
#include "tests/support/test_console.h"

namespace tav {
namespace {

struct CardinalCase {
    float ta, tb, tc, td;
    int tmax, tmin;
    float days;
    int tu;
};

// The thermal units of a period, including the rounding cases where u x D lies just below a half.
TEST(DevelopmentUnits, ThermalUnitsOfAPeriod) {
    const CardinalCase cases[] = {
        {10, 20, 30, 30, 31, 30, 30, 62},   // TC = TD = 30: u kept as 2.0833333, 62.9999976
        {10, 10, 25, 35, 11, 10, 30, 237},  // TA = TB = 10: u kept as 7.9166665, 237.499995
        {2, 14, 16, 26, 32, 24, 30, 12},    // u kept as 0.41666666, 12.4999997
        {5, 10, 30, 40, 20, 20, 30, 300},   // between TB and TC all day: u = 10
        {5, 10, 30, 40, 20, 20, 10, 100},  {5, 10, 30, 40, 20, 20, 7, 70},
        {10, 20, 25, 30, 30, 10, 30, 167},  // parts 1 and 4 at TA and TD give 0
    };
    for (const auto& c : cases) {
        const Cardinals k = WorkingCardinals(c.ta, c.tb, c.tc, c.td);
        const float u = DailyThermalUnits(k, c.tmax, c.tmin);
        EXPECT_EQ(PeriodTotal(u, c.days), c.tu)
            << c.ta << " " << c.tb << " " << c.tc << " " << c.td << " / " << c.tmax << " " << c.tmin
            << " / D " << c.days;
    }
}

TEST(DevelopmentUnits, TheLimbsAtEqualCardinals) {
    // TA = TB = 10: TB is moved to 10.01; a part at exactly 10 gives 0, one at 10 1/3 gives 1.
    const Cardinals low = WorkingCardinals(10, 10, 25, 35);
    EXPECT_FLOAT_EQ(low.tb, 10.01f);
    EXPECT_EQ(DayPartResponse(low, 10), 0);
    EXPECT_EQ(DayPartResponse(low, 10.333333f), 1);
    // TC = TD = 30: TC is moved to 30.01 (TD stays); at 30 the response is 1, at 30 1/3 it is 0.
    const Cardinals high = WorkingCardinals(5, 10, 30, 30);
    EXPECT_FLOAT_EQ(high.tc, 30.01f);
    EXPECT_EQ(high.td, 30);
    EXPECT_EQ(DayPartResponse(high, 30), 1);
    EXPECT_EQ(DayPartResponse(high, 30.333333f), 0);
    // The limbs themselves.
    const Cardinals k = WorkingCardinals(10, 20, 25, 35);
    EXPECT_DOUBLE_EQ(DayPartResponse(k, 15), 0.5);
    EXPECT_DOUBLE_EQ(DayPartResponse(k, 30), 0.5);
    EXPECT_EQ(DayPartResponse(k, 35), 0);
    EXPECT_EQ(DayPartResponse(k, 36), 0);
}

TEST(DevelopmentUnits, RatingLine) {
    const RatingLine none = RatingLineFor(0);  // OPTDU 0 acts as 50
    EXPECT_EQ(none.optdu, 50);
    EXPECT_EQ(none.r70, 5);
    EXPECT_FLOAT_EQ(none.m, -0.2f);
    EXPECT_EQ(none.c, 19);
    const RatingLine seventy = RatingLineFor(70);
    EXPECT_EQ(seventy.r70, 9);
    EXPECT_EQ(seventy.m, 0);

    struct Case {
        float optdu, z;
        int rating;
    };
    const Case cases[] = {
        {50, 52.5f, 8},  // m x 52.5 + c = 8.4999998
        {50, 50, 9},    {50, 25, 5}, {50, 0, 1},
        {0, 25, 5},     {50, 70, 5}, {50, 120, 0},  // -5 is kept at 0
        {70, 200, 9},                               // the line is flat beyond the optimum of 70
        {10, 70, 0},                                // -3 is kept at 0
        {40, 60, 5},                                // r70 = 3, m = -0.2, c = 17
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeeklyRating(RatingLineFor(c.optdu), c.z), c.rating)
            << "OPTDU " << c.optdu << " z " << c.z;
    EXPECT_FLOAT_EQ(WeeklyAmount(150, 30), 35);
    EXPECT_FLOAT_EQ(WeeklyAmount(35, 7), 35);
}

// A state with the same weather in every period.
EngineState SteadyState(int tmax, int tmin, float dlf) {
    EngineState e;
    e.T[18][1] = 5, e.T[18][2] = 10, e.T[18][3] = 30, e.T[18][4] = 40;
    e.T[18][21] = 50;
    for (int p = 1; p <= 12; ++p) e.tmax[p] = tmax, e.tmin[p] = tmin, e.dlfPc[p] = dlf;
    return e;
}

TEST(DevelopmentUnits, FillsTheUnitsAndTheirRatings) {
    EngineState e = SteadyState(20, 20, 0.5f);
    e.tmax[3] = 50, e.tmin[3] = 45;  // too hot: no units at all
    ComputeDevelopmentUnits(e, 30, false);
    EXPECT_EQ(e.tu[1], 300);
    EXPECT_EQ(e.du[1], 150);
    EXPECT_EQ(e.L[18][1], 4);  // 70 a week against 50: 4.9999998, rating 5
    EXPECT_EQ(e.L[24][1], 2);  // 35 a week: 8 x 35 / 50 + 1 = 6.6, rating 7
    EXPECT_EQ(e.tu[3], 0);
    EXPECT_EQ(e.du[3], 0);
    EXPECT_EQ(e.L[18][3], 8);  // rating 1 at no units
    EXPECT_EQ(e.L[24][3], 8);
}

TEST(DevelopmentUnits, QualityPassWritesRow23Only) {
    EngineState e = SteadyState(20, 20, 1);
    ComputeDevelopmentUnits(e, 7, false);
    const EngineState before = e;
    e.T[23][1] = 0, e.T[23][2] = 5, e.T[23][3] = 10, e.T[23][4] = 15;  // 20 deg. is too hot
    ComputeDevelopmentUnits(e, 7, true);
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(e.L[23][p], 8);
        EXPECT_EQ(e.tu[p], before.tu[p]);
        EXPECT_EQ(e.du[p], before.du[p]);
        EXPECT_EQ(e.L[18][p], before.L[18][p]);
        EXPECT_EQ(e.L[24][p], before.L[24][p]);
    }
}

// The units of a period are remembered by TMAX, TMIN and DLFACTOR-pc from call to call: they must
// follow every change of what the plant gives (a cardinal temperature, OPTDU), of the period
// length and of the pass (the quality pass's cardinals are its own), and equal the steps that
// make them.
TEST(DevelopmentUnits, FollowThePlantFromCallToCall) {
    std::mt19937 random(33);
    struct Plant {
        float ta, tb, tc, td, optdu;
    };
    const Plant plants[] = {{5, 10, 30, 40, 50}, {5, 10, 30, 40, 60}, {5, 10, 30, 30, 50},
                            {6, 10, 30, 40, 50}, {0, 0, 20, 35, 0},   {10, 15, 25, 32, 70}};
    const float days[] = {30, 10, 7};
    const float dlfs[] = {0, 1.0f / 9, 5.0f / 9, 1};
    EngineState e;
    for (int call = 0; call < 400; ++call) {
        const Plant& plant = plants[std::uniform_int_distribution<int>(0, 5)(random)];
        const Plant& quality = plants[std::uniform_int_distribution<int>(0, 5)(random)];
        const bool qualityPass = call % 4 == 3;
        const float d = days[std::uniform_int_distribution<int>(0, 2)(random)];
        e.T[18][1] = plant.ta, e.T[18][2] = plant.tb, e.T[18][3] = plant.tc, e.T[18][4] = plant.td;
        e.T[18][21] = plant.optdu;
        e.T[23][1] = quality.ta, e.T[23][2] = quality.tb, e.T[23][3] = quality.tc,
        e.T[23][4] = quality.td;
        for (int p = 1; p <= 12; ++p) {
            e.tmin[p] = static_cast<int16_t>(std::uniform_int_distribution<int>(-2, 30)(random));
            e.tmax[p] =
                static_cast<int16_t>(e.tmin[p] + std::uniform_int_distribution<int>(0, 12)(random));
            e.dlfPc[p] = dlfs[std::uniform_int_distribution<int>(0, 3)(random)];
        }
        ComputeDevelopmentUnits(e, d, qualityPass);
        const int g = qualityPass ? 23 : 18;
        const Cardinals k = WorkingCardinals(e.T[g][1], e.T[g][2], e.T[g][3], e.T[g][4]);
        const RatingLine line = RatingLineFor(plant.optdu);
        for (int p = 1; p <= 12; ++p) {
            const float u = DailyThermalUnits(k, e.tmax[p], e.tmin[p]);
            const int16_t tu = PeriodTotal(u, d);
            const int16_t du = PeriodTotal(Keep(double(e.dlfPc[p]) * u), d);
            const std::string where =
                "call " + std::to_string(call) + ", period " + std::to_string(p);
            ASSERT_EQ(e.L[g][p], 9 - WeeklyRating(line, WeeklyAmount(tu, d))) << where;
            if (qualityPass) continue;
            ASSERT_EQ(e.tu[p], tu) << where;
            ASSERT_EQ(e.du[p], du) << where;
            ASSERT_EQ(e.L[24][p], 9 - WeeklyRating(line, WeeklyAmount(du, d))) << where;
        }
    }
}

TEST(DevelopmentUnits, OptimumPerPeriod) {
    EXPECT_EQ(OptimumPerPeriod(0, 30), 214);  // 50 x 30 / 7 = 214.28
    EXPECT_EQ(OptimumPerPeriod(60, 10), 85);
    EXPECT_EQ(OptimumPerPeriod(60, 7), 60);
    EngineState e = SteadyState(20, 20, 1);
    e.T[18][21] = 3e38f;  // its optimum per month lies beyond the single-precision range
    EXPECT_THROW(ComputeDevelopmentUnits(e, 30, false), FatalError);
}

// The DU line goes to the phase file in a run of a phase sequence, and only then.
TEST(DevelopmentUnits, PhaseFileLine) {
    const std::string dir = ::testing::TempDir() + "du_phase";
    std::filesystem::create_directories(dir);
    const std::string phase = dir + "/PHASE.DAT";
    RemoveFile(phase);

    testing::TestConsole console;
    StringOut report;
    ChainContext context;
    context.daysPerPeriod = 30;
    ConsoleObserver observer(console.screen);
    RunContext run{context, report, &observer, "", "", "", "", phase};

    // The steps keep the phase lines; the console program appends them to its phase file.
    EngineState e = SteadyState(20, 20, 0.4f);
    RunDevelopmentUnits(e, run.Steps());
    WritePhaseLines(run, e);
    EXPECT_FALSE(FileExists(phase));

    context.phaseCount = 2;
    RunDevelopmentUnits(e, run.Steps());
    RunDevelopmentQuality(e, run.Steps());  // adds nothing
    WritePhaseLines(run, e);
    std::string du = "DU ";
    for (int p = 1; p <= 12; ++p) du += " 120";
    EXPECT_EQ(ReadAllLines(phase), std::vector<std::string>{du});
    EXPECT_TRUE(report.Text().empty());
}

}  // namespace
}  // namespace tav
