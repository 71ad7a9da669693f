/*
 * Checks the help that estimates solar radiation from a similar station. A station's printed line
 * is also its data: the January, April, July and October values are read from its last columns,
 * spread over the twelve columns of a climate in straight steps, and stored as whole numbers in
 * the grid row of the solar item. The tests take these stages in turn and end with a scripted run
 * through the screens that joins them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "climate/solar_help.h"
#include "common/arith.h"
#include "tests/support/test_console.h"

namespace tav {
namespace {

std::array<int, 12> Rounded(const std::array<float, 12>& v) {
    std::array<int, 12> r{};
    for (int j = 0; j < 12; ++j) r[j] = ToInt16(v[j]);
    return r;
}

TEST(ClimateSolarHelp, StationLinesAreLaidOutUnderTheHeading) {
    for (int t = 1; t <= kStationTables; ++t)
        for (int line = 1; line <= kTableLines; ++line) {
            const std::string& s = StationTableLine(t, line);
            // Fatal, because the fixed columns read below need all 66 characters.
            ASSERT_EQ(s.size(), 66u) << t << "/" << line;
            if (line == 9) {
                EXPECT_EQ(s, std::string(66, ' '));
                continue;
            }
            const int station = line <= 8 ? line : line - 1;
            char number[8];
            std::snprintf(number, sizeof number, "(%2d)", station);
            EXPECT_EQ(s.substr(0, 4), number);
            EXPECT_TRUE(s[9] == 'N' || s[9] == 'S') << s;  // hemisphere at column 10
            EXPECT_NE(s[7], ' ') << s;                     // latitude ends at column 8
            EXPECT_EQ(s[36], 'm') << s;                    // Longreach's "192m" ends at column 36
            // s[35] is column 36, blank between elevation and unit except where Longreach has
            // "192m" without a gap.
            EXPECT_EQ(s[35] == ' ', !(t == 3 && line == 3)) << s;
            for (int col : {54, 58, 62, 66}) EXPECT_NE(s[col - 1], ' ') << s;
            EXPECT_EQ(s.substr(51, 15).find_first_not_of(" 0123456789"), std::string::npos);
        }
    EXPECT_EQ(StationTableLine(3, 3),
              "( 3)  23 S  Longreach/Qland      192m  Inland       26  20  16  26");
}

TEST(ClimateSolarHelp, StationsNineAndSixteenSkipTheBlankLine) {
    EXPECT_EQ(StationLine(1, 8), StationTableLine(1, 8));
    EXPECT_EQ(StationLine(1, 9),
              "( 9)  22 N  Hongkong             32 m  Coastal      13  17  21  18");
    EXPECT_EQ(StationLine(2, 9), StationTableLine(2, 10));
    EXPECT_EQ(StationLine(3, 16),
              "(16)  54 S  Macquarie Is.       108 m  Coastal      17   5   2  12");
    EXPECT_EQ(SeasonalValues(StationLine(1, 9)), (std::array<float, 4>{13, 17, 21, 18}));
    EXPECT_EQ(SeasonalValues(StationLine(2, 16)), (std::array<float, 4>{17, 5, 2, 13}));
    EXPECT_EQ(SeasonalValues(StationLine(1, 1)), (std::array<float, 4>{5, 15, 25, 11}));
}

TEST(ClimateSolarHelp, SeasonsMoveInStraightStepsTowardsTheNext) {
    const std::array<float, 4> istanbul{5, 15, 25, 11};
    // The four values sit at periods 1, 4, 7 and 10. From 5 to 15 takes three steps of 10/3: 5,
    // 8.33, 11.67, 15. After October the year closes back to January, so 11 to 5 gives 9 and 7.
    EXPECT_EQ(Rounded(ExpandSeasons(istanbul, *ClimateKindInfoOf(1), 1)),
              (std::array<int, 12>{5, 8, 12, 15, 18, 22, 25, 20, 16, 11, 9, 7}));
    // A monthly file from November takes the year's periods 11, 12, 1, ...
    EXPECT_EQ(Rounded(ExpandSeasons(istanbul, *ClimateKindInfoOf(1), 11)),
              (std::array<int, 12>{9, 7, 5, 8, 12, 15, 18, 22, 25, 20, 16, 11}));
    // Ten-day periods 35, 36, 1, ..., 10: October moves towards January in steps of 6/9.
    const auto tenDays = ExpandSeasons(istanbul, *ClimateKindInfoOf(4), 35);
    // October is ten-day period 28, so period 35 lies seven steps on: 11 - 7 x 6/9 = 6.33.
    EXPECT_FLOAT_EQ(tenDays[0], 11 - Keep(6.0 / 9) * 7.0f);
    EXPECT_EQ(tenDays[2], 5.0f);    // period 1 holds January exactly
    EXPECT_EQ(tenDays[11], 15.0f);  // period 10 holds April exactly
    EXPECT_EQ(Rounded(tenDays), (std::array<int, 12>{6, 6, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}));
    // Weeks: January in week 1, the April value 13 weeks later (beyond column 12).
    const auto weeks = ExpandSeasons(istanbul, *ClimateKindInfoOf(5), 1);
    EXPECT_EQ(weeks[0], 5.0f);
    // Column 12 is week 12, eleven of the thirteen steps along: 5 + 11 x 10/13 = 13.46.
    EXPECT_LT(weeks[11], 15.0f);
    EXPECT_EQ(ExpandSeasons(istanbul, *ClimateKindInfoOf(5), 14)[0], 15.0f);
}

TEST(ClimateSolarHelp, ScreensAskTableAndStationAgainUntilInRange) {
    // 4 and 2.5 are refused as a table before 1 is taken; 0 and 17 are refused as a station before
    // 9 is taken.
    testing::TestConsole t({"4", "2.5", "1", "0", "17", "9"});
    ClimateBuild b;
    b.kind = ClimateKindInfoOf(1);
    b.startPeriod = 1;
    RunSolarHelp(t.screen, b);
    const std::string out = t.Output();
    EXPECT_NE(out.find("         Solar radiation help system - estimation by analogy"),
              std::string::npos);
    EXPECT_NE(out.find("                 (3) Australia"), std::string::npos);
    EXPECT_EQ(t.screen.RowText(1), "");
    EXPECT_EQ(t.screen.RowText(2),
              "  Choose most similar line - start with latitude and then winter");
    EXPECT_EQ(t.screen.RowText(4),
              " No.  Lat      Place             El'n  Location    Jan Apr Jul Oct");
    EXPECT_EQ(t.screen.RowText(6), StationTableLine(1, 1));
    EXPECT_EQ(t.screen.RowText(14), "");
    EXPECT_EQ(t.screen.RowText(22), StationTableLine(1, 17));
    EXPECT_EQ(t.screen.RowText(23), "   Enter no.:   9");
    // Hongkong 13, 17, 21, 18 over the months.
    EXPECT_EQ(b.grid[kSolarItem - 1],
              (std::array<int16_t, 12>{13, 14, 16, 17, 18, 20, 21, 20, 19, 18, 16, 15}));
}

}  // namespace
}  // namespace tav
