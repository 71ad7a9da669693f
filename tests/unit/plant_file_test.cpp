/*
 * Writes small plant files, reads them through ReadPlantFile into an EngineState, and checks what
 * arrives in the table T, in the key values and in the report text. The file is built in layers:
 * AddBlock gives one four-line block, PlantLines and KeyPlant a whole file, and WritePlant puts
 * the lines on disk. ReadInto then returns the report, and FatalText the error message. Such a
 * file runs from a heading through identification lines to "***" and then block by block.
 */
#include "tav/engine/plant_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/text_out.h"
#include "tests/support/step_reports.h"

namespace tav {
namespace {

// The file name depends on the tag alone, so tests need different tags or they overwrite each
// other's file. The stream closes when the function returns, so the content is complete before the
// caller reads it.
std::string WritePlant(const std::string& tag, const std::vector<std::string>& lines) {
    std::string path = ::testing::TempDir() + "plant_" + tag + ".PLT";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\r\n";
    return path;
}

// A block: "Reln", the ratings line, the breakpoints line and the parameters line.
void AddBlock(std::vector<std::string>& lines, const std::string& ratings,
              const std::string& breakpoints, const std::string& params) {
    lines.push_back("Reln");
    lines.push_back(ratings);
    lines.push_back(breakpoints);
    lines.push_back(params);
}

// A whole number in an 8-character field.
std::string IntField(int v) {
    std::string s = std::to_string(v);
    // Right-aligned: 2500 gets four blanks in front. The number may have at most 8 characters,
    // because the subtraction is unsigned and would wrap.
    return std::string(8 - s.size(), ' ') + s;
}

// A plant file of `blocks` blocks; block f has the rating f, the breakpoint 10 f and the first
// parameter 100 f.
std::vector<std::string> PlantLines(int blocks, const std::vector<std::string>& ident) {
    std::vector<std::string> lines{"PLANT FILE"};
    lines.insert(lines.end(), ident.begin(), ident.end());
    lines.push_back("*** relationships");
    for (int f = 1; f <= blocks; ++f) {
        AddBlock(lines, IntField(f), IntField(10 * f), IntField(100 * f));
    }
    return lines;
}

std::string ReadInto(EngineState& e, const std::string& path, const std::string& mode) {
    StringOut report;
    ReadPlantFile(e, path, mode, report);
    return report.Text();
}

std::string FatalText(EngineState& e, const std::string& path) {
    try {
        ReadInto(e, path, "FULL");
    } catch (const FatalError& err) {
        return err.what();
    }
    // Reached when the read succeeds; a caller that looks for a text in the message then fails.
    return "";
}

TEST(PlantFile, IdentificationLinesByReportMode) {
    const std::vector<std::string> ident{
        "Wheat, spring sown",  // ordinary: FULL only
        "   Cultivar Red",     // continuation: every mode
        std::string(20, ' '),  // first 12 characters blank: never
        std::string(5, ' '),   // a short blank line is a continuation line
        "",                    // an empty line: FULL only
        "  two blanks only",   // not three blanks: FULL only
        "Source: tests"};
    const std::string path = WritePlant("ident", PlantLines(24, ident));

    // Printed lines get six more blanks in front: the three of the continuation line become nine,
    // and the line of five blanks becomes eleven.
    struct Case {
        const char* mode;
        std::string expected;
    } cases[] = {
        {"SOIL", "         Cultivar Red\n           \n"},
        {"CLIMATE", "         Cultivar Red\n           \n"},
        {"LASTLINES", "         Cultivar Red\n           \n"},
    };
    for (const Case& c : cases) {
        EngineState e;
        EXPECT_EQ(ReadInto(e, path, c.mode), c.expected) << c.mode;
    }

    EngineState e;
    std::string full = ReadInto(e, path, "FULL");
    // FULL also prints the key data section, so only the text before its heading is compared.
    EXPECT_EQ(full.substr(0, full.find("KEY DATA")),
              "      Wheat, spring sown\n"
              "         Cultivar Red\n"
              "           \n"
              "      \n"
              "        two blanks only\n"
              "      Source: tests\n");
}

// Row f of the table takes block f: the ratings go to columns 11 to 20, the breakpoints to 1 to 10
// and the parameters to 21 to 30, although the ratings come first in the file. Fields are 8
// characters wide, so 4.5 as the third rating lands in T[1][13].
TEST(PlantFile, BlocksFillTheTableRatingsFirstThenBreakpointsThenParameters) {
    std::vector<std::string> lines{"PLANT", "id", "***"};
    lines.push_back("Fact 1. a factor name standing before its block");
    AddBlock(lines, "       0       3     4.5       9", "       1       2       3     999",
             "      11      12      13      14      15      16      17      18      19      20");
    // Lines between blocks must not advance the block count: the next block still becomes row 2.
    lines.push_back("");
    lines.push_back("a remark between the blocks");
    // A short data line: fields 1 and 2 only; the others read as 0.
    AddBlock(lines, "       1       2", "", "  -3.25 ");
    EngineState e;
    e.T[2][13] = 7;  // the previous plant's value is overwritten by the empty field
    e.T[3][11] = 5;  // a block the file does not reach keeps its value
    ReadInto(e, WritePlant("blocks", lines), "SOIL");

    EXPECT_FLOAT_EQ(e.T[1][11], 0);
    EXPECT_FLOAT_EQ(e.T[1][13], 4.5f);
    EXPECT_FLOAT_EQ(e.T[1][14], 9);
    EXPECT_FLOAT_EQ(e.T[1][1], 1);
    EXPECT_FLOAT_EQ(e.T[1][4], 999);
    for (int j = 1; j <= 10; ++j) EXPECT_FLOAT_EQ(e.T[1][20 + j], 10 + j) << j;
    EXPECT_FLOAT_EQ(e.T[2][11], 1);
    EXPECT_FLOAT_EQ(e.T[2][12], 2);
    for (int r = 13; r <= 20; ++r) EXPECT_FLOAT_EQ(e.T[2][r], 0) << r;
    for (int r = 1; r <= 10; ++r) EXPECT_FLOAT_EQ(e.T[2][r], 0) << r;
    EXPECT_FLOAT_EQ(e.T[2][21], -3.25f);
    EXPECT_FLOAT_EQ(e.T[3][11], 5);
}

TEST(PlantFile, BlocksBeyondTheTableAreIgnored) {
    EngineState e;
    // Blocks 26 to 30 must not spill into the last row. Row 25 keeps rating 25, breakpoint 250 and
    // parameter 2500; storing on into it would leave 30, 300 and 3000.
    ReadInto(e, WritePlant("many", PlantLines(30, {"id"})), "SOIL");
    EXPECT_FLOAT_EQ(e.T[24][11], 24);
    EXPECT_FLOAT_EQ(e.T[25][11], 25);
    EXPECT_FLOAT_EQ(e.T[25][1], 250);
    EXPECT_FLOAT_EQ(e.T[25][21], 2500);
}

TEST(PlantFile, MissingEndOfIdentificationNamesFileAndLine) {
    EngineState e;
    const std::string path = WritePlant("nostars", {"PLANT", "id 1", "id 2", "Reln"});
    const std::string msg = FatalText(e, path);
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find("\"***\""), std::string::npos) << msg;
    EXPECT_NE(msg.find("line 4"), std::string::npos) << msg;

    EXPECT_NE(FatalText(e, WritePlant("empty", {})).find("empty"), std::string::npos);
}

TEST(PlantFile, TruncatedLastBlockNamesFileAndLine) {
    std::vector<std::string> lines = PlantLines(2, {"id"});
    lines.push_back("Reln");
    lines.push_back("       1");
    lines.push_back("       2");
    EngineState e;
    const std::string path = WritePlant("truncated", lines);
    const std::string msg = FatalText(e, path);
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find("block 3"), std::string::npos) << msg;
    EXPECT_NE(msg.find("line 12"), std::string::npos) << msg;  // the "Reln" line
    EXPECT_NE(msg.find("line 14"), std::string::npos) << msg;  // where the file ends
}

TEST(PlantFile, MissingFileIsAnError) {
    EngineState e;
    EXPECT_THROW(ReadInto(e, ::testing::TempDir() + "no_such_plant.PLT", "FULL"), FatalError);
}

// A report line made of texts placed at their columns.
std::string Line(const std::vector<std::pair<int, std::string>>& items) {
    // Columns count from 1, so column 7 means six blanks first. Items must come in rising order
    // without overlap, since resize also cuts text that reaches past the new column.
    std::string l;
    for (const auto& [col, text] : items) {
        l.resize(static_cast<std::size_t>(col - 1), ' ');
        l += text;
    }
    return l + "\n";
}

// A plant with the key values of the key data section.
std::vector<std::string> KeyPlant(const std::string& optdu, const std::string& sumdu) {
    // Blocks without a special case get rating 9, breakpoint 999 and no parameters. The optdu and
    // sumdu texts must be exactly 8 characters wide, or the fields after them shift and sumdu
    // misses the third parameter of block 18.
    std::vector<std::string> lines{"PLANT", "Wheat", "***"};
    for (int f = 1; f <= 24; ++f) {
        std::string r = "       9", b = "     999", p;
        if (f == 4) p = "     100     120";
        if (f == 15) b = "      -3       0     999", p = "       0     1.5";
        if (f == 16) b = "      -5     999";
        if (f == 17) b = "      25      30     999";
        if (f == 18) b = "       2      14      16      26", p = optdu + "       0" + sumdu;
        if (f == 19) p = "     1.1";
        if (f == 20) p = "      80";
        if (f == 23) p = "       0       0       0       0       0       0      19";
        AddBlock(lines, r, b, p);
    }
    return lines;
}

// The printed thresholds stand one degree from the breakpoints in the file: -3 appears as -2 for
// brief cold, -5 as -4 for extended cold, and 30 as 29 for heat damage.
TEST(PlantFile, KeyValuesAndKeyDataSection) {
    EngineState e;
    const std::string text =
        ReadInto(e, WritePlant("key", KeyPlant("       0", "    1200")), "FULL");
    EXPECT_FLOAT_EQ(e.nld, 100);
    EXPECT_FLOAT_EQ(e.potentialRootingDepth, 120);
    EXPECT_FLOAT_EQ(e.nominatedHeight, 1.5f);
    EXPECT_FLOAT_EQ(e.optdu, 50);  // 0 in the file
    // The default of 50 goes into optdu only; the table keeps the 0 that was read.
    EXPECT_FLOAT_EQ(e.T[18][21], 0);
    EXPECT_FLOAT_EQ(e.sumdu, 1200);
    EXPECT_FLOAT_EQ(e.petcf, 1.1f);
    EXPECT_FLOAT_EQ(e.crdrdep, 80);
    EXPECT_FLOAT_EQ(e.qf, 19);

    // Each line as its items at their columns.
    const std::string expected = Line({{7, "Wheat"}}) + Line({{1, "KEY DATA"}}) + "\n" +
                                 Line({{11, "Dimensions: "},
                                       {25, "nominated height (m) -   1.5 "},
                                       {75, "potential rooting depth (cm) -  120 "}}) +
                                 "\n" +
                                 Line({{15, "non-limiting rooting depth (NLD, cm) -  100 "},
                                       {75, "critical drained depth (CRDRDEP, cm) -  80 "}}) +
                                 "\n" + Line({{11, "Temperatures (deg. C): "}}) + "\n" +
                                 Line({{15, "Thresholds:    brief cold - -2 "},
                                       {55, "extended cold - -4 "},
                                       {95, "heat damage -  29 "}}) +
                                 "\n" +
                                 Line({{15, "Cardinal temps for devel.:  TA =  2 "},
                                       {60, "TB =  14 "},
                                       {75, "TC =  16 "},
                                       {90, "TD =  26 "}}) +
                                 "\n" + Line({{15, "Development units (DUs):"}}) + "\n" +
                                 Line({{30, "optimum per week (OPTDU) =  50 "}}) + "\n" +
                                 Line({{30, "SUMDU (total DUs for growth season) =  1200 "}}) +
                                 "\f";
    EXPECT_EQ(text, expected);
}

// SUMDU 9999 marks a perennial plant: a notice takes the place of the SUMDU line. OPTDU is not 0
// here, so 40 is kept and no default applies.
TEST(PlantFile, PerennialPlantLine) {
    EngineState e;
    const std::string text =
        ReadInto(e, WritePlant("perennial", KeyPlant("      40", "    9999")), "FULL");
    EXPECT_FLOAT_EQ(e.optdu, 40);
    EXPECT_NE(text.find("\n                             Perennial growth.  SUMDU = 9999\n\f"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("SUMDU (total"), std::string::npos);
}

}  // namespace
}  // namespace tav
