/*
 * Checks the text handling around a run at the console: turning a typed report name into a file
 * name or a refusal, splitting a run list into its entries, and laying out the batch summary page.
 * The three parts share no state. The run list test writes a file of its own, while the others
 * compare returned values directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tav/console/batch_summary.h"
#include "tav/console/report_file_name.h"
#include "tav/console/startup.h"

namespace tav {
namespace {

TEST(ReportFileName, TypedNamesBecomePlainUpperCaseNames) {
    // No value means the name is refused. Blanks at both ends are dropped before the length is
    // checked, and eight characters is the longest name allowed.
    struct Case {
        const char* typed;
        std::optional<std::string> name;
    } cases[] = {
        {"wheat", "WHEAT.OUT"},    {"Run1", "RUN1.OUT"},        {"abcdefgh", "ABCDEFGH.OUT"},
        {"  site2 ", "SITE2.OUT"}, {"abcdefghi", std::nullopt}, {"", std::nullopt},
        {"   ", std::nullopt},     {"..", std::nullopt},        {".", std::nullopt},
        {"a/b", std::nullopt},     {"..\\x", std::nullopt},     {"/etc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportFileNameFrom(c.typed), c.name) << c.typed;
}

TEST(ReportFileName, ARefusedNameIsToldWhy) {
    // An empty problem means the name is accepted. The name with a blank at each end is ten
    // characters as typed but eight after trimming.
    const struct {
        const char* typed;
        const char* problem;
    } cases[] = {
        {"", "Please type a name."},
        {"   ", "Please type a name."},
        {"abcdefghi", "That name is longer than 8 characters."},
        {" abcdefgh ", ""},
        {"/etc", "A plain name please: no path, no \".\" or \"..\", no control characters."},
        {".", "A plain name please: no path, no \".\" or \"..\", no control characters."},
        {"a\tb", "A plain name please: no path, no \".\" or \"..\", no control characters."},
    };
    for (const auto& c : cases) EXPECT_EQ(ReportFileNameProblem(c.typed), c.problem) << c.typed;
}

TEST(RunList, EveryLineIsAnEntryWithItsThreeNames) {
    std::string path = ::testing::TempDir() + "MULTFILE_unit.TMP";
    {
        // Written in binary mode so that the line ends reach the file exactly as given.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int i = 1; i <= 45; ++i) {
            std::string plant = "P" + std::to_string(i) + ".PLT";
            // Each name field is 14 characters wide, so the soil name begins at column 15 and the
            // climate name at column 29.
            plant.resize(14, ' ');
            out << plant << "LOAM.SOL      SITE1.CML\r\n";
        }
        out << "SHORT\n";  // a line shorter than its fields
    }
    std::vector<RunListEntry> list = ReadRunList(path);
    // Stops the test on a wrong count, because the checks below index up to entry 45.
    ASSERT_EQ(list.size(), 46u);
    EXPECT_EQ(list[44].plantName, "P45.PLT");
    EXPECT_EQ(list[44].soilName, "LOAM.SOL");
    EXPECT_EQ(list[44].climateName, "SITE1.CML");
    EXPECT_EQ(list[45].plantName, "SHORT");
    EXPECT_EQ(list[45].soilName, "");
}

TEST(BatchSummary, PageLayout) {
    ChainContext c;
    c.batchFlag = "Y";
    // The first run ends in blanks and the second does not, to show how the last field is treated.
    const std::vector<std::string> runs{"WHEAT.PLT     LOAM.SOL      SITE1.CML   ",
                                        "PASTURE.PLT   NOHOR.SOL     SITE1.CML"};
    const std::string page = BatchSummaryText(c, "Kim", "22-12-2026", "10:30:00", runs);
    // Blanks up to column 69, so the date text begins in column 70. The name line has 82
    // characters before it, which puts "by" under "on".
    const std::string blanks69(69 - 18, ' ');
    std::string expected = "PROGRAM:  MULTITAV" + blanks69 +
                           "This was run on 22-12-2026 at 10:30:00\r\n" + "-------------" +
                           std::string(82 - 13, ' ') + "by Kim\r\n";
    for (int i = 0; i < 6; ++i) expected += "\r\n";
    expected +=
        std::string(19, ' ') + std::string(15, ' ') + "PROGRAM:  MULTITAV PREDICTION \r\n\r\n";
    expected += std::string(19, ' ') +
                "  Plant files              Soil files               Climate files\r\n\r\n";
    // Plant and soil names are printed 12 wide with 13 blanks between the columns. The climate
    // name is printed as it stands: three trailing blanks here, none in the next row.
    expected += std::string(21, ' ') + "WHEAT.PLT   " + std::string(13, ' ') + "LOAM.SOL    " +
                std::string(13, ' ') + "SITE1.CML   \r\n";
    expected += std::string(21, ' ') + "PASTURE.PLT " + std::string(13, ' ') + "NOHOR.SOL   " +
                std::string(13, ' ') + "SITE1.CML\r\n";
    // The page closes with a form feed on a line of its own.
    expected += "\r\n\f\r\n";
    EXPECT_EQ(page, expected);

    // PHASETAV wins when both hold.
    c.phaseCount = 2;
    // batchFlag is still "Y" from above, so both conditions hold in this call.
    EXPECT_EQ(BatchSummaryText(c, "", "d", "t", {}).substr(0, 18), "PROGRAM:  PHASETAV");
}

}  // namespace
}  // namespace tav
