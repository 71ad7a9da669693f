#include "formats/run_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_out.h"

namespace tav {
namespace {

std::string LineOf(const std::string& p, const std::string& s, const std::string& c) {
    StringOut out("\r\n");
    WriteRunListLine(out, p, s, c);
    return out.Text();
}

TEST(RunListLine, NamesStandInTheZonesAtColumns1_15And29) {
    struct Case {
        std::string plant, soil, climate, line;
    };
    const std::vector<Case> cases = {
        // Names as a catalogue line gives them: 12 characters with their blanks.
        {"MAIZE.PLT   ", "CLAYLOAM.SOL", "HARARE.CMV  ",
         "MAIZE.PLT     CLAYLOAM.SOL  HARARE.CMV  \r\n"},
        // Short catalogue lines: the next name still starts at column 15 or 29, and the line
        // ends after the climate name's own characters.
        {"OATS.PLT", "SILT.SOL", "KANO.CMV", "OATS.PLT      SILT.SOL      KANO.CMV\r\n"},
        // An empty name leaves its field blank.
        {"", "", "", "                            \r\n"},
        // A name longer than its field is cut to 12 characters.
        {"ABCDEFGHIJKLMN", "S", "C", "ABCDEFGHIJKL  S             C\r\n"},
    };
    for (const Case& c : cases) {
        std::string line = LineOf(c.plant, c.soil, c.climate);
        EXPECT_EQ(line, c.line) << c.plant;
        EXPECT_LE(line.size(), 40u + 2u);
    }
}

// The one reader of the columns, as TAV's batch and the command line take a line's names.
TEST(RunListLine, FieldsAreReadBackFromTheirColumns) {
    struct Case {
        std::string line;
        std::string plant, soil, climate;
    };
    const std::vector<Case> cases = {
        // What the writer makes reads back as the names, their blanks after them dropped.
        {LineOf("MAIZE.PLT   ", "CLAYLOAM.SOL", "HARARE.CMV  "), "MAIZE.PLT", "CLAYLOAM.SOL",
         "HARARE.CMV"},
        {"ABCDEFGHIJKL  S             C", "ABCDEFGHIJKL", "S", "C"},
        // A line that ends early leaves the later fields empty; blanks before a name stay.
        {"OATS.PLT      SILT", "OATS.PLT", "SILT", ""},
        {"  P", "  P", "", ""},
        {"", "", "", ""},
        // Only 12 characters a field: what stands in columns 13-14 or after 40 is no name.
        {"PLANTNAMEXXXYYSOILNAMEXXXXYYCLIMATENAMEXZZZ", "PLANTNAMEXXX", "SOILNAMEXXXX",
         "CLIMATENAMEX"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        EXPECT_EQ(RunListField(line, 0), c.plant) << c.line;
        EXPECT_EQ(RunListField(line, 1), c.soil) << c.line;
        EXPECT_EQ(RunListField(line, 2), c.climate) << c.line;
    }
    EXPECT_TRUE(IsBlankRunLine("    "));
    EXPECT_FALSE(IsBlankRunLine("   x"));
}

TEST(RunListOrder, PlantsOutermostClimatesInnermost) {
    RunLists lists{{"P1", "P2"}, {"S1"}, {"C1", "C2", "C3"}};
    std::vector<std::string> seen;
    ForEachRun(lists, [&](const std::string& p, const std::string& s, const std::string& c) {
        seen.push_back(p + s + c);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"P1S1C1", "P1S1C2", "P1S1C3", "P2S1C1", "P2S1C2",
                                              "P2S1C3"}));
    EXPECT_EQ(RunCount(lists), 6u);
}

TEST(RunListOrder, LineNumberFollowsThePositionsInTheLists) {
    RunLists lists;
    for (int i = 1; i <= 4; ++i) lists.plants.push_back("P" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) lists.soils.push_back("S" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) lists.climates.push_back("C" + std::to_string(i));
    std::vector<std::string> seen;
    ForEachRun(lists, [&](const std::string& p, const std::string& s, const std::string& c) {
        seen.push_back(p + s + c);
    });
    ASSERT_EQ(seen.size(), 36u);
    EXPECT_EQ(RunCount(lists), 36u);
    for (int p = 1; p <= 4; ++p)
        for (int s = 1; s <= 3; ++s)
            for (int c = 1; c <= 3; ++c) {
                // Climates change fastest, then soils. For P2, S3, C1 this gives (1 * 3 + 2) * 3 +
                // 1 = 16, which is seen[15].
                std::size_t line = static_cast<std::size_t>(((p - 1) * 3 + (s - 1)) * 3 + c);
                EXPECT_EQ(seen[line - 1], "P" + std::to_string(p) + "S" + std::to_string(s) + "C" +
                                              std::to_string(c));
            }
}

// One empty list is enough, even between two filled ones: 1 * 0 * 1 = 0 runs.
TEST(RunListOrder, AnEmptyListMakesNoRuns) {
    RunLists lists{{"P1"}, {}, {"C1"}};
    int calls = 0;
    ForEachRun(lists, [&](const std::string&, const std::string&, const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(RunCount(lists), 0u);
}

}  // namespace
}  // namespace tav
