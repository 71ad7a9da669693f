#include "tav/engine/factors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "common/arith.h"
#include "engine_run_fixture.h"
#include "tav/render/text/prediction_section.h"
#include "tav/render/text/report_copy.h"
#include "tests/support/step_reports.h"

namespace tav {
namespace {

using testing::EngineRun;

TEST(FactorNames, CatalogueEndsWithLast) {
    EngineState e;
    LoadFactorNames(e);
    EXPECT_EQ(e.factorNames[1], "Fact 1. Aeration (class)");
    EXPECT_EQ(e.factorNames[2], "Fact 2. Base sat'n (% CEC)");
    EXPECT_EQ(e.factorNames[7], "Fact 7. Phosphorus (avail. P)");
    EXPECT_EQ(e.factorNames[11], "Fact11. Texture (class)");
    EXPECT_EQ(e.factorNames[20], "Fact20. Seas. w'logging");
    EXPECT_EQ(e.factorNames[24], "Fact24. Devel. units");
    EXPECT_EQ(e.factorNames[25], "LAST");
    EXPECT_EQ(e.factorNames[26], "");
}

TEST(RatingAt, BreakpointSearch) {
    struct Case {
        std::vector<float> xs, ys;
        float x;
        int rating;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{10, 20, 999}, {0, 9}, 15, 5, "midway: 4.5 rounds up"},
        {{10, 20, 999}, {0, 9}, 25, 9, "beyond the last: the rating of the breakpoint before 999"},
        {{10, 20, 999}, {0, 9}, 999, 9, "at the end mark itself"},
        {{10, 20, 999}, {3, 9}, 5, 3, "below the first breakpoint"},
        {{10, 20, 999}, {3, 9}, -10000, 3, "far below the first breakpoint"},
        {{10, 20, 999}, {3, 9}, 20, 9, "on a breakpoint, no interpolation"},
        {{8, 17, 999}, {4.25f, 8}, 8, 4, "on a breakpoint with rating 4.25"},
        {{8, 17, 999}, {4.25f, 8}, 13.4f, 6, "the float 13.3999996 gives 6.4999998"},
        {{0, 100, 999}, {0, 8.98f}, 50, 4, "4.49 rounds down"},
        {{1, 2, 3, 4, 5, 6, 7, 8},
         {1, 2, 3, 4, 5, 6, 7, 8},
         100,
         8,
         "above eight breakpoints without 999: the eighth rating"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         8.5f,
         8,
         "only the first eight breakpoints are searched"},
        {{999}, {4}, 1000, 7, "999 first: the tenth breakpoint field (set to 7 below)"},
        {{999}, {4}, 5, 4, "999 first, value below it: the first rating"},
        {{0, 10, 999}, {9, -3}, 10, -3, "a rating outside 0..9 is kept"},
    };
    for (const auto& c : cases) {
        EngineRun t;
        t.Relationship(14, c.xs, c.ys);
        t.e.T[14][10] = c.xs.size() == 1 ? 7 : t.e.T[14][10];
        EXPECT_EQ(RatingAt(t.e, 14, c.x), c.rating) << c.what;
    }
}

// Relationship 20 with the first rating 1 and the rating 3 at the value 7, CRDRDEP 80.
struct WaterloggingCase {
    int dd, surplus;
    float crdrdep;
    int lr;
    const char* what;
};

TEST(EvaluateFactorCalendar, WaterloggingRule) {
    const WaterloggingCase cases[] = {
        {0, 5, 80, 6, "no drained depth: 9 - r"},
        {80, 5, 80, 0, "drained to CRDRDEP: w = 9"},
        {40, 5, 80, 3, "half of CRDRDEP: w = 6"},
        {26, 5, 80, 5, "w = 4.9499998, INT(w + 0.05) = 4"},
        {49, 5, 100, 4, "w = 5.94, INT(5.99) = 5"},
        {81, 5, 80, 8, "deeper than CRDRDEP: the first rating"},
        {10, 0, 80, 8, "no surplus: the first rating whatever the depth"},
        {0, 5, 0, 6, "CRDRDEP 0 becomes 0.01: no drained depth"},
        {1, 5, 0, 8, "CRDRDEP 0 becomes 0.01: any depth is deeper"},
    };
    for (const auto& c : cases) {
        EngineRun t;
        t.Relationship(20, {0, 7, 999}, {1, 3});
        t.e.crdrdep = c.crdrdep;
        for (int p = 1; p <= 12; ++p) {
            t.e.dd[p] = static_cast<int16_t>(c.dd);
            t.e.surplus[p] = static_cast<int16_t>(c.surplus);
            t.e.V[p] = 12345;  // not read by the rule
        }
        EvaluateFactorCalendar(t.e, t.run, 20);
        for (int p = 1; p <= 12; ++p) ASSERT_EQ(t.e.L[20][p], c.lr) << c.what << ", period " << p;
        if (c.crdrdep == 0) {
            EXPECT_EQ(t.e.crdrdep, 0.01f);
        }
    }
}

TEST(EvaluateFactorCalendar, FirstRatingRoundsHalvesToEven) {
    for (auto [first, lr] : {std::pair{4.5f, 4}, {5.5f, 4}, {2.4f, 7}, {9.5f, 0}}) {
        EngineRun t;
        t.Relationship(21, {0, 1, 999}, {first, 2});
        t.Relationship(20, {0, 7, 999}, {first, 3});
        t.e.crdrdep = 80;
        EvaluateFactorCalendar(t.e, t.run, 21);  // FL(p) 0 everywhere
        EvaluateFactorCalendar(t.e, t.run, 20);  // SURPLUS(p) 0 everywhere
        EXPECT_EQ(t.e.L[21][1], lr) << first;
        EXPECT_EQ(t.e.L[20][1], lr) << first;
    }
}

TEST(EvaluateFactorCalendar, FloodingRule) {
    EngineRun t;
    t.Relationship(21, {0, 1, 999}, {9, 2});
    for (int p = 1; p <= 12; ++p) {
        t.e.fl[p] = p % 2;
        t.e.V[p] = static_cast<float>(t.e.fl[p]);
    }
    EvaluateFactorCalendar(t.e, t.run, 21);
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(t.e.L[21][p], p % 2 ? 7 : 0) << p;

    // A zero second breakpoint becomes 0.01 in the table once a flooded period is rated.
    EngineRun z;
    z.Relationship(21, {0, 0, 999}, {9, 1});
    z.e.fl[3] = 1;
    z.e.V[3] = 1;
    EvaluateFactorCalendar(z.e, z.run, 21);
    EXPECT_EQ(z.e.T[21][2], 0.01f);
    EXPECT_EQ(z.e.L[21][3], 8);
    EXPECT_EQ(z.e.L[21][4], 0);
}

TEST(EvaluateFactorCalendar, PrintsTheRowExceptForDayLength) {
    EngineRun t;
    t.Relationship(14, {10, 20, 999}, {0, 9});
    t.Relationship(12, {10, 20, 999}, {0, 9});
    const float values[] = {0, 5, 10, 12, 14, 15, 16, 18, 20, 25, 30, 11};
    for (int p = 1; p <= 12; ++p) t.e.V[p] = values[p - 1];
    t.report.Tab(4).Print("Fact14. Solar radiation");
    EvaluateFactorCalendar(t.e, t.run, 14);
    t.report.EndLine();
    EXPECT_EQ(t.report.Text(),
              "   Fact14. Solar radiation  9       9       9       7       5       4       4     "
              "  2       .       .       .       8 \n");
    const std::size_t before = t.report.Text().size();
    EvaluateFactorCalendar(t.e, t.run, 12);
    EXPECT_EQ(t.e.L[12][3], 9);
    EXPECT_EQ(t.e.L[12][10], 0);
    EXPECT_EQ(t.report.Text().size(), before);  // nothing printed for day length
}

TEST(EvaluateFactorCalendar, QualityPass) {
    // QF names the factor being rated: row 23 from relationship 23 and the same values, unprinted.
    for (int qf : {12, 19, 20, 21}) {
        EngineRun t;
        t.Relationship(qf, {0, 1, 7, 999}, {9, 9, 9});
        t.Relationship(23, {0, 1, 7, 999}, {4, 4, 4});
        t.e.qf = static_cast<float>(qf);
        t.e.crdrdep = 80;
        for (int p = 1; p <= 12; ++p) {
            t.e.V[p] = 1;
            t.e.fl[p] = 1;
            t.e.surplus[p] = 5;
        }
        EvaluateFactorCalendar(t.e, t.run, qf);
        for (int p = 1; p <= 12; ++p) {
            EXPECT_EQ(t.e.L[qf][p], 0) << qf;
            EXPECT_EQ(t.e.L[23][p], 5) << qf;
        }
        const std::size_t printed = qf == 12 ? 0 : 8 * 11 + 27 + 2;  // twelve " ." cells
        EXPECT_EQ(t.report.Text().size(), printed) << qf;
        EXPECT_TRUE(t.e.climatePassFlag);
    }
    // QF of another factor, or one that no pass serves: row 23 untouched.
    for (float qf : {0.0f, 14.0f, 23.0f, 19.5f, -19.0f}) {
        EngineRun t;
        t.Relationship(19, {0, 999}, {9});
        t.Relationship(23, {0, 999}, {4});
        t.e.qf = qf;
        t.e.L[23][5] = 77;
        EvaluateFactorCalendar(t.e, t.run, 19);
        EXPECT_EQ(t.e.L[23][5], 77) << qf;
        EXPECT_FALSE(t.e.climatePassFlag);
    }
}

// The LRs of a calendar row are remembered by value from call to call: they must follow every
// change of the relationship row (a breakpoint, a rating, the end mark, the flooding rule's
// 0.01), whichever rows the calls before met, and equal the breakpoint search.
TEST(RateFactorCalendar, LrsFollowTheRowFromCallToCall) {
    std::mt19937 random(33);
    const auto randomRow = [&random] {
        std::array<float, 31> row{};
        const int n = std::uniform_int_distribution<int>(1, 9)(random);  // 9: no end mark
        float x = std::uniform_int_distribution<int>(-5, 5)(random);
        for (int k = 1; k <= 8; ++k) {
            row[static_cast<std::size_t>(k)] = k == n ? 999.0f : x;
            x += static_cast<float>(std::uniform_int_distribution<int>(0, 6)(random)) / 2;
            row[static_cast<std::size_t>(k + 10)] =
                static_cast<float>(std::uniform_int_distribution<int>(0, 18)(random)) / 2;
        }
        return row;
    };
    std::vector<std::array<float, 31>> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(randomRow());
        // The same breakpoints with one rating changed, and with no second breakpoint.
        std::array<float, 31> other = rows.back();
        other[12] += 1;
        rows.push_back(other);
        other[2] = 0;
        rows.push_back(other);
    }
    const float values[] = {-6, -2.5f, 0, 0.5f, 1, 2, 3.25f, 4, 7, 12, 999, 1000, -0.0f};
    EngineState e;
    for (int call = 0; call < 600; ++call) {
        const int f = call % 3 == 0 ? 14 : call % 3 == 1 ? 21 : 22;
        const auto& row =
            rows[std::uniform_int_distribution<std::size_t>(0, rows.size() - 1)(random)];
        std::copy(row.begin(), row.end(), e.T[static_cast<std::size_t>(f)].begin());
        for (int p = 1; p <= 12; ++p) {
            e.V[p] = values[std::uniform_int_distribution<std::size_t>(0, 12)(random)];
            e.fl[p] = static_cast<int16_t>(p % 2);
        }
        RateFactorCalendar(e, f);
        // The flooding rule has made a second breakpoint of 0 into 0.01 before it rated.
        for (int p = 1; p <= 12; ++p) {
            int16_t expected = ToInt16(9.0 - RatingAt(e, f, e.V[p]));
            if (f == 21 && e.fl[p] == 0) expected = ToInt16(9.0 - e.T[21][11]);
            ASSERT_EQ(e.L[f][p], expected)
                << "call " << call << ", factor " << f << ", period " << p << ", value " << e.V[p];
        }
    }
}

TEST(PrintLrCell, ZeroIsADotAndOthersAreIntegers) {
    EngineState e;
    StringOut out;
    e.L[15][1] = 0;
    e.L[15][2] = 5;
    e.L[15][12] = -2;
    out.Tab(4).Print("x");
    PrintLrCell(e, out, 15, 1);
    PrintLrCell(e, out, 15, 2);
    PrintLrCell(e, out, 15, 12);
    EXPECT_EQ(out.Text(), std::string(3, ' ') + "x" + std::string(23, ' ') + " ." +
                              std::string(6, ' ') + " 5 " + std::string(77, ' ') + "-2 ");
}

}  // namespace
}  // namespace tav
