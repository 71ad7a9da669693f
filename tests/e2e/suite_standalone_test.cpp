// Standalone predictions on the sample working directory, started from the main menu: whole
// reports kept as report files, and a session to the printer that changes the climate file.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::CountOf;

struct ReportCase {
    std::string name;   // the report file's name as typed
    std::string plant;  // catalogue numbers
    std::string soil;
    std::string kind;  // climate kind
    std::string climate;
    std::string plantFile, soilFile, climateFile;
    std::string golden;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.plantFile << " " << c.soilFile << " " << c.climateFile;
}

class SuiteReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(SuiteReport, AFullReportKeptUnderItsName) {
    const ReportCase& c = GetParam();
    Scratch s;
    // Main menu: TAV; a permanent report file; general plants; the files; the name; after the run
    // back to the main menu, which exits.
    Result r = s.Execute("torvadex", Lines({"1", "2", "1", c.name, "1", c.plant, c.soil, c.kind,
                                            c.climate, "Kim", "5", "5"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string file = c.name;
    for (char& ch : file) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    file += ".OUT";
    const std::string report = s.Read(file);
    EXPECT_EQ(CompareGolden(Readable(report), "suite/" + c.golden), "");

    // The report of a first run: the header, the plant title with the plant file, one whole
    // prediction page with the files of the run, the warning block.
    EXPECT_EQ(report.rfind("\r\n\r\nPROGRAM: TAV", 0), 0u);
    EXPECT_NE(report.find("THE PLANT (identification)"), std::string::npos);
    EXPECT_NE(report.find(suite::FileNamesLine(c.plantFile, c.soilFile, c.climateFile)),
              std::string::npos);
    int pages = 0;
    EXPECT_EQ(suite::CheckPredictionPages(report, &pages), "");
    EXPECT_EQ(pages, 1);
    EXPECT_NE(report.find("      Warning !  Dummy relationships were used for the following:"),
              std::string::npos);
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, SuiteReport,
    ::testing::Values(
        // Monthly actual: maize at Des Moines.
        ReportCase{"maize", "2", "1", "1", "1", "MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML",
                   "report_monthly_actual.txt"},
        // Ten-day average: sorghum on sand at Niamey.
        ReportCase{"sorghum", "5", "6", "4", "3", "SORGHUM.PLT", "SAND.SOL", "NIAMEY.CTV",
                   "report_tendays_average.txt"},
        // Months average: winter wheat at Oxford, whose seasons run on past period 12.
        ReportCase{"wheat", "7", "1", "2", "4", "WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CMV",
                   "report_months_average.txt"}),
    [](const auto& info) { return info.param.name; });

// With months average data the average year repeats: a season that starts late still reaches
// SUMDU after period 12, where an actual year of the same site runs out of periods.
TEST(SuiteReport, MonthsAverageSeasonsWrapPastTheLastPeriod) {
    Scratch s;
    Result r = s.Execute("torvadex",
                         Lines({"1", "2", "1", "wheat", "1", "7", "1", "2", "4", "Kim", "5", "5"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> ln = suite::TextLines(s.Read("WHEAT.OUT"));
    std::string lgs;
    for (const std::string& l : ln)
        if (suite::StartsWith(l, "   LGS (no. of periods)")) lgs = l;
    ASSERT_EQ(lgs.size(), 23u + 96u);
    // Starting periods 4 to 12: no season ran out (88) or died (99), and each is longer than the
    // periods left in the year.
    for (int p = 4; p <= 12; ++p) {
        const double v = std::stod(lgs.substr(23 + 8 * (p - 1), 8));
        EXPECT_LT(v, 88.0) << "period " << p;
        EXPECT_GT(v, 12 - p + 1) << "period " << p;
    }
}

TEST(SuiteStandalone, ToThePrinterThenAnotherClimateFile) {
    Scratch s;
    // Main menu: TAV to the printer; POTATO on STONYSLP with monthly actual OXFORD; then option 3,
    // monthly actual NIAMEY, option 4 (mode CLIMATE); option 5 back to the main menu; exit.
    Result r = s.Execute("torvadex", Lines({"1", "1", "", "1", "4", "7", "1", "4", "Kim", "3", "1",
                                            "3", "4", "5", "5"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_EQ(CompareGolden(Readable(printed), "suite/standalone_printer.txt"), "");

    // The header once; two prediction pages; the second run starts at its climate page.
    EXPECT_EQ(CountOf(printed, "PROGRAM: TAV"), 1u);
    EXPECT_EQ(CountOf(printed, "THE SOIL (time-constant factors)"), 1u);
    EXPECT_EQ(CountOf(printed, "THE CLIMATE (time-varying factors)"), 2u);
    int pages = 0;
    EXPECT_EQ(suite::CheckPredictionPages(printed, &pages), "");
    EXPECT_EQ(pages, 2);
    EXPECT_NE(printed.find(suite::FileNamesLine("POTATO.PLT", "STONYSLP.SOL", "OXFORD.CML")),
              std::string::npos);
    const std::size_t second =
        printed.find(suite::FileNamesLine("POTATO.PLT", "STONYSLP.SOL", "NIAMEY.CML"));
    ASSERT_NE(second, std::string::npos);
    // Between the end of the first run and the second climate page nothing but the page break.
    const std::size_t firstEnd = printed.find("\f\r\nTHE CLIMATE", printed.find("Warning !"));
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_LT(firstEnd, second);
    EXPECT_EQ(printed.substr(printed.size() - 3), "\f\r\n");
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_NE(r.out.find("                     Current CLIMATE file is: NIAMEY.CML"),
              std::string::npos);
}

}  // namespace
}  // namespace tav::e2e
