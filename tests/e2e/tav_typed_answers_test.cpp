// TAV's typed texts: a refused report file name is told why, and a user name is limited to what
// the report header holds on one printer line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

const char* kFixture = "tests/fixtures/tav";

// The header's second line for the name: "by " at column 83.
std::string ByLine(const std::string& name) {
    return "-------------" + std::string(82 - 13, ' ') + "by " + name;
}

bool AnyRow(const std::string& transcript, const std::string& row) {
    for (const auto& screen : Screens(transcript))
        if (std::find(screen.begin(), screen.end(), row) != screen.end()) return true;
    return false;
}

TEST(TavTypedAnswers, ARefusedReportFileNameIsToldWhyAndALongNameAskedAgain) {
    Scratch s({kFixture});
    const std::string longest(65, 'N');
    // File output, a permanent file: too long, empty, a path, then "run1"; WHEAT, LOAM, SITE1;
    // a name of 66 characters, then one of 65; 6 ends TAV.
    Result r = s.Execute("tav", Lines({"2", "1", "averylongname", "", "a/b", "run1", "1", "1", "1",
                                       "1", "1", longest + "N", longest, "6"}));
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* reason :
         {"   That name is longer than 8 characters.", "   Please type a name.",
          "   A plain name please: no path, no \".\" or \"..\", no control characters."})
        EXPECT_TRUE(AnyRow(r.out, reason)) << reason;
    EXPECT_TRUE(AnyRow(r.out, "      Your name is longer than 65 characters: please shorten it."));
    const std::string report = s.Read("RUN1.OUT");
    EXPECT_NE(report.find("\r\n" + ByLine(longest) + "\r\n"), std::string::npos);
    EXPECT_EQ(report.find(longest + "N"), std::string::npos);
}

TEST(TavTypedAnswers, TheBatchSummaryNameFitsItsPrinterLine) {
    Scratch s({kFixture});
    s.Write("MULTFILE.TMP", "WHEAT.PLT     LOAM.SOL      SITE1.CML\r\n");
    ChainContext c;
    c.climateKind = 1;
    c.climateDataKind = "ACTUAL";
    c.outputToFile = " ";
    c.batchFlag = "Y";
    c.periodDirectory = "MONTHS";
    c.periodLabel = " ";
    c.reportMode = "LASTLINES";
    c.plantDirectory = "PLANTS/GENERAL/";
    c.daysPerPeriod = 30;
    SaveContextFile(s.Path("START.CTX"), c);
    const std::string longest(65, 'K');
    Result r =
        s.Execute("tav", Lines({"", std::string(90, 'K'), longest, "5"}), {"--chain", "START.CTX"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string line = ByLine(longest);
    ASSERT_EQ(line.size(), 150u);
    EXPECT_NE(s.Read("LPT1.PRN").find("\r\n" + line + "\r\n\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tav::e2e
