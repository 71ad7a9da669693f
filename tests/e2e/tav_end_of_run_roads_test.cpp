// Where a standalone TAV run's report goes: the printer answer wins over a context that said file
// output, and a run stopped for a soil reason reaches the printer in every report mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

const char* kFixture = "tests/fixtures/tav";

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(TavEndOfRunRoads, ASoilStopReachesThePrinterInEveryStandaloneMode) {
    Scratch s({kFixture});
    // First run (mode FULL) on NOHOR.SOL; then a new climate file (mode CLIMATE) and a new soil
    // file (mode SOIL), each stopping for the soil again; 6 ends TAV.
    Result r = s.Execute("tav", Lines({"1", "", "1", "1", "2", "1", "1", "Kim", "3", "1", "1", "4",
                                       "2", "2", "4", "6"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_EQ(Count(printed, "         No soil horizons. Ceasing here.\r\n"), 3u);
    EXPECT_EQ(Count(printed, "   PLANT file: WHEAT.PLT"), 3u);
    EXPECT_EQ(Count(printed, "\r\n\f\r\n"), 3u);  // each run ends with its form feed line
    EXPECT_FALSE(s.Exists("TAV.OUT"));
}

TEST(TavEndOfRunRoads, ThePrinterAnswerSendsTheReportToThePrinterWhateverTheContextSaid) {
    Scratch s({kFixture});
    s.Write("START.CTX", "outputToFile=\"y\"\nreportFile=\"OLD.OUT\"\nbatchFlag=\" \"\n");
    // Printer, ENTER, WHEAT, LOAM, SITE1, a name; a second run after a new climate file (no
    // file-name dialogue: the output goes to the printer); 6 ends TAV.
    Result r =
        s.Execute("tav", Lines({"1", "", "1", "1", "1", "1", "1", "Kim", "3", "1", "1", "4", "6"}),
                  {"--chain", "START.CTX"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_EQ(Count(printed, "PROGRAM: TAV"), 1u);
    EXPECT_EQ(Count(printed, "THE PREDICTION "), 2u);
    EXPECT_EQ(r.out.find("Make a permanent file"), std::string::npos);
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_FALSE(s.Exists("OLD.OUT"));
}

TEST(TavEndOfRunRoads, ALastLinesBatchEndingInASoilStopEndsWithAFormFeed) {
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "batch output file" : "printer");
        Scratch s({kFixture});
        s.Write(
            "MULTFILE.TMP",
            "WHEAT.PLT     LOAM.SOL      SITE1.CML\r\nWHEAT.PLT     NOHOR.SOL     SITE1.CML\r\n");
        ChainContext c;
        c.climateKind = 1;
        c.climateDataKind = "ACTUAL";
        c.outputToFile = toFile ? "y" : " ";
        c.permanentOutputFile = "BATCH.OUT";
        c.batchFlag = "Y";
        c.periodDirectory = "MONTHS";
        c.periodLabel = " ";
        c.reportMode = "LASTLINES";
        c.plantDirectory = "PLANTS/GENERAL/";
        c.daysPerPeriod = 30;
        SaveContextFile(s.Path("START.CTX"), c);
        std::vector<std::string> answers = {"Kim", "5"};
        if (!toFile) answers.insert(answers.begin(), "");
        Result r = s.Execute("tav", Lines(answers), {"--chain", "START.CTX"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string out = s.Read(toFile ? "BATCH.OUT" : "LPT1.PRN");
        EXPECT_TRUE(out.ends_with("         No soil horizons. Ceasing here.\r\n\r\n" +
                                  std::string(110, '=') + "\r\n\f\r\n"))
            << out.substr(out.size() > 300 ? out.size() - 300 : 0);
        // The summary page's and the soil stop's (the first extract is neither a third nor the
        // last).
        EXPECT_EQ(Count(out, "\f"), 2u);
    }
}

}  // namespace
}  // namespace tav::e2e
