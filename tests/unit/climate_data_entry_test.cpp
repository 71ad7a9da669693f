/*
 * Drives the typed entry of climate data with scripted answers, then checks both the numbers kept
 * in the ClimateState and the text shown on the test console. The answers are used up strictly in
 * order, so each list has to match the questions one for one; a missing or extra answer shifts
 * every later one. NewState prepares the state, while PlainItem and RestOfItems supply answers for
 * the items a test is not about. Unit conversion and the range check are also tested directly,
 * without a console. Items and columns count from 1 on the screen but from 0 in the grid.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "climate/climate_state.h"
#include "climate/data_entry.h"
#include "common/arith.h"
#include "common/number_format.h"
#include "formats/climate_file.h"
#include "formats/day_length.h"
#include "tests/support/test_console.h"

namespace tav {
namespace {

using Answers = std::vector<std::string>;

ClimateState NewState(int kind, int start, bool fao = false) {
    ClimateState s;
    LoadItemLabels(s);
    // The kind has to be set first, since the period labels and day lengths below are both worked
    // out from it.
    s.build.kind = ClimateKindInfoOf(kind);
    s.build.startPeriod = start;
    s.build.faoSource = fao;
    s.build.periodLabels = PeriodLabels(*s.build.kind, start);
    s.build.dayLengths = DayLengths(*s.build.kind, start, 43);
    return s;
}

// Twelve values i*100 + j for item i (0 and 1 alternating for item 4), then "All OK".
Answers PlainItem(int item) {
    Answers a;
    // Item 11 gives 1101 to 1112, for example, so a value found in the grid tells which item and
    // column it was typed for. Item 4 takes only 0 or 1 and starts with 1.
    for (int j = 1; j <= 12; ++j) a.push_back(std::to_string(item == 4 ? j % 2 : item * 100 + j));
    a.push_back("1");
    return a;
}

// Answers for items `from` to 11 typed plainly; item 6 by keyboard unless `fao`.
Answers RestOfItems(int from, bool fao = false) {
    Answers a;
    for (int item = from; item <= kClimateItems; ++item) {
        if (item == kDayLengthItem) {
            // Day lengths are already filled in by NewState, so this item needs no twelve values,
            // just the answer that accepts them.
            a.push_back("1");
            continue;
        }
        // Solar radiation first asks how it will be entered, and 1 means by keyboard. FAO data get
        // no such question, so an answer here would be taken as the first value.
        if (item == kSolarItem && !fao) a.push_back("1");
        Answers v = PlainItem(item);
        a.insert(a.end(), v.begin(), v.end());
    }
    return a;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ClimateDataEntry, FaoUnitsUseSingleFactors) {
    ClimateBuild b;
    b.grid[0].fill(100);   // rainfall: not converted
    b.grid[1].fill(10);    // evaporation x 1.2
    b.grid[5].fill(7500);  // solar radiation x 0.0418: 313.4999..., not 314
    b.grid[9].fill(5);     // winds x 3.6
    // Item 11 shares the factor 3.6, and negative values are converted too: -25 becomes -90.
    b.grid[10].fill(-25);
    ConvertFaoUnits(b);
    EXPECT_EQ(b.grid[0][0], 100);
    EXPECT_EQ(b.grid[1][11], 12);
    EXPECT_EQ(b.grid[5][0], 313);
    EXPECT_EQ(b.grid[9][3], 18);
    EXPECT_EQ(b.grid[10][3], -90);
}

// A grid cell is a 16-bit integer, so the limits are -32768 and 32767, applied to the number that
// would finally be stored. 32767.4 rounds down and fits, while 32767.5 does not. With FAO data the
// factor comes first: 9103 x 3.6 is 32770.8 and 27307 x 1.2 is 32768.4, both too large, but item 1
// has no factor and keeps 30000.
TEST(ClimateDataEntry, ValuesMustFitTheGridAfterRoundingAndConversion) {
    ClimateBuild actual;
    ClimateBuild fao;
    fao.faoSource = true;
    struct Case {
        const ClimateBuild* b;
        int item;
        float value;
        bool storable;
    } cases[] = {
        {&actual, 1, 32767.4f, true},  {&actual, 1, 32767.5f, false},
        {&actual, 7, -32768.0f, true}, {&actual, 7, -32769.0f, false},
        {&actual, 10, 30000.0f, true}, {&fao, 10, 9102.0f, true},  // 32767.2 after conversion
        {&fao, 10, 9103.0f, false},    {&fao, 2, 27306.0f, true},
        {&fao, 2, 27307.0f, false},    {&fao, 1, 30000.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorableValue(*c.b, c.item, c.value), c.storable)
            << "item " << c.item << " value " << c.value;
}

TEST(ClimateDataEntry, RefusalsAndCorrectionsOfATenDayFile) {
    Answers a = {"2.5"};  // shown as typed, stored as 2
    for (int j = 2; j <= 12; ++j) a.push_back(std::to_string(j));
    // Not OK: column 13 is refused, column 3 taken; 40000 cannot be stored, 7 can.
    for (const char* s : {"0", "13", "3", "40000", "7", "1"}) a.push_back(s);
    for (int item = 2; item <= 3; ++item) {
        Answers v = PlainItem(item);
        a.insert(a.end(), v.begin(), v.end());
    }
    a.push_back("1.5");  // item 4: refused
    a.push_back("0.5");  // accepted, stored as 0
    for (int j = 2; j <= 12; ++j) a.push_back("1");
    // Accepts the row; it is not a thirteenth value.
    a.push_back("1");
    // 0 rejects the row, 3 picks the column, 11.25 is its new value and 1 accepts the result.
    for (const char* s : {"0", "3", "11.25", "1"}) a.push_back(s);  // day length of column 3
    Answers rest = RestOfItems(6);
    a.insert(a.end(), rest.begin(), rest.end());

    // Starting at ten-day period 30, the twelve columns run to 36 and go on with 1 to 5, as the
    // heading checked below shows.
    ClimateState s = NewState(3, 30);
    testing::TestConsole t(a);
    EnterClimateData(t.screen, s);
    const std::string out = t.Output();

    // A half goes to the even number here: 2.5 is kept as 2, and 0.5 in item 4 as 0.
    EXPECT_EQ(s.build.grid[0][0], 2);
    EXPECT_EQ(s.build.grid[0][1], 2);
    EXPECT_EQ(s.build.grid[0][2], 7);
    EXPECT_EQ(s.build.grid[3][0], 0);
    EXPECT_EQ(s.build.grid[3][1], 1);
    EXPECT_EQ(s.build.dayLengths[2], " 11.25");
    // Correcting column 3 must leave its neighbour as it was calculated.
    EXPECT_EQ(s.build.dayLengths[3], DayLengths(*s.build.kind, 30, 43)[3]);
    // The very last value typed, 11 x 100 + 12; finding it in the last cell shows that the answers
    // stayed in step through all the refusals.
    EXPECT_EQ(s.build.grid[10][11], 1112);
    // The line feed at the start of the sought text ties the match to the beginning of a row.
    EXPECT_TRUE(Contains(out, "\n                 2.5  2    3 "));
    EXPECT_TRUE(Contains(out, "\nCOLUMN no. (!!!) in error =\n"));
    EXPECT_TRUE(Contains(out, "\nValue out of range !!!\n"));
    EXPECT_TRUE(Contains(out, "\nNot 1 or 0 !!!\n"));
    EXPECT_TRUE(Contains(out, "\n           Warning! Only enter 1 or 0\n"));
    EXPECT_TRUE(Contains(out, "\n                                   Ten-day period numbers\n"));
    EXPECT_TRUE(Contains(out,
                         "\n                 30   31   32   33   34   35   36   1    2    3"
                         "    4    5\n" +
                             std::string(78, '-') + "\n"));
    EXPECT_TRUE(Contains(out,
                         "\nColumn nos.      1    2    3    4    5    6    7    8    9    10"
                         "   11   12\n"));
    // The corrected day length shows whole in its column, wider than its field; the next column
    // keeps all its digits. The others show as their texts' values.
    const std::string next = NumberText(Keep(ReadNumber(s.build.dayLengths[3])));
    // Columns are five places wide but " 11.25" takes six, so it uses up the leading blank of the
    // next text, which substr(1) drops.
    EXPECT_TRUE(Contains(out, "\n                 11.6 11.2 11.25" + next.substr(1) + " "));
}

TEST(ClimateDataEntry, MonthlyAverageFaoDataAreTypedAndConverted) {
    Answers a = RestOfItems(1, /*fao=*/true);
    // Item 6 values are 601 ... 612: typed, then multiplied by 0.0418.
    ClimateState s = NewState(2, 1, /*fao=*/true);
    testing::TestConsole t(a);
    EnterClimateData(t.screen, s);
    const std::string out = t.Output();
    EXPECT_FALSE(Contains(out, "Choose mode of data-entry:"));
    // This question comes only when a row is rejected, and here each is accepted at once.
    EXPECT_FALSE(Contains(out, "COLUMN no."));
    EXPECT_TRUE(Contains(out, "\n                                          Months\n"));
    EXPECT_EQ(s.build.grid[5][0], 25);     // 601 x 0.0418 = 25.12
    EXPECT_EQ(s.build.grid[1][0], 241);    // 201 x 1.2 = 241.2
    EXPECT_EQ(s.build.grid[9][11], 3643);  // 1012 x 3.6 = 3643.2
    EXPECT_EQ(s.build.grid[6][0], 701);    // not converted
}

TEST(ClimateDataEntry, SolarHelpFillsItemSixWithoutAsking) {
    Answers a = RestOfItems(1);
    // Replace the keyboard choice and the twelve item-6 values by the help: table 1, station 1.
    ClimateState s = NewState(1, 1);
    Answers help;
    for (int item = 1; item <= kClimateItems; ++item) {
        if (item == kDayLengthItem) {
            help.push_back("1");
            continue;
        }
        if (item == kSolarItem) {
            // 2 chooses the help, 1 and 1 the table and station; then 0 rejects the row, 5 and 30
            // correct column 5, and the last 1 accepts it.
            for (const char* x : {"2", "1", "1", "0", "5", "30", "1"}) help.push_back(x);
            continue;
        }
        Answers v = PlainItem(item);
        help.insert(help.end(), v.begin(), v.end());
    }
    testing::TestConsole t(help);
    EnterClimateData(t.screen, s);
    EXPECT_EQ(s.build.solarHelp, SolarHelpState::Used);
    // Istanbul's values, with column 5 corrected to 30.
    EXPECT_EQ(s.build.grid[5],
              (std::array<int16_t, 12>{5, 8, 12, 15, 30, 22, 25, 20, 16, 11, 9, 7}));
    // The row as first displayed still has 18 in column 5, since it was printed before the
    // correction to 30.
    EXPECT_TRUE(Contains(t.Output(),
                         "\n                 5    8    12   15   18   22   25   20   16"
                         "   11   9    7\n"));
}

}  // namespace
}  // namespace tav
