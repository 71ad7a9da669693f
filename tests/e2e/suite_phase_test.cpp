// The phase road on the sample working directory: the main menu starts PHASETAV, PHASETAV hands
// three phases to TAV, TAV runs them and hands back to PHASETAV, which prints the sequence report
// and offers its closing menu; one input script drives the whole road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::CountOf;
using suite::StartsWith;
using suite::TextLines;

// The answers from the main menu to the closing menu: PHASETAV with the prediction page only;
// WHEAT1 on DEEPLOAM (the same soil for every phase) with monthly average OXFORD (the same
// climate), then WHEAT2 and WHEAT3; the list confirmed; phase 2 nominated as critical. TAV asks for
// the printer (ENTER) and the name; the closing menu goes back to the main menu, which exits.
const std::vector<std::string> kPhaseRoad = {
    "3",                   // main menu: PHASETAV
    "2",                   // prediction page only
    "1", "1",   "1",       // WHEAT1, DEEPLOAM, same soil for all
    "2", "4",   "1",       // monthly average, OXFORD, same climate for all
    "1", "2",   "1", "3",  // more: WHEAT2; more: WHEAT3
    "0", "1",              // no more; correct
    "1", "2",              // a critical phase: phase 2
    "",  "Kim",            // TAV: printer ready, the name
    "2",                   // closing menu: main menu
    "5",                   // exit
};

TEST(SuitePhase, APhaseSequenceFromTheMainMenuToTheClosingMenu) {
    Scratch s;
    Result r = s.Execute("torvadex", Lines(kPhaseRoad));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("                   Current options are:"), std::string::npos);
    EXPECT_EQ(Screens(r.out).back().back(), "                   Enter no.:  5");

    EXPECT_EQ(s.Read("MULTFILE.TMP"),
              "WHEAT1.PLT    DEEPLOAM.SOL  OXFORD.CMV  \r\n"
              "WHEAT2.PLT    DEEPLOAM.SOL  OXFORD.CMV  \r\n"
              "WHEAT3.PLT    DEEPLOAM.SOL  OXFORD.CMV  \r\n");

    // PHASE.DAT: one block of four lines per phase, each of the fixed width of its fields.
    const std::vector<std::string> phase = TextLines(s.Read("PHASE.DAT"));
    ASSERT_EQ(phase.size(), 12u);
    const std::vector<std::string> sums = {"SUM  600", "SUM  990", "SUM  900"};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string* b = &phase[4 * k];
        EXPECT_TRUE(StartsWith(b[0], "DU ")) << b[0];
        EXPECT_EQ(b[0].size(), 3u + 12u * 4u) << b[0];
        EXPECT_TRUE(StartsWith(b[1], "GLR ")) << b[1];
        EXPECT_EQ(b[1].size(), 4u + 12u * 4u) << b[1];
        EXPECT_TRUE(StartsWith(b[2], "LGS ")) << b[2];
        EXPECT_EQ(b[2].size(), 4u + 12u * 4u) << b[2];
        EXPECT_EQ(b[3], sums[k]);
    }
    EXPECT_EQ(phase[0], "DU  200 231 263 290 300 300 296 296 300 300 257 200");
    EXPECT_EQ(phase[9], "GLR  7   7   5   2   1   1   1   1   1   1   3   6  ");

    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_EQ(CompareGolden(Readable(printed), "suite/phase_road_printer.txt"), "");
    // TAV's part: the summary page and three prediction pages, each ending with a page break;
    // then PHASETAV's report.
    EXPECT_EQ(printed.rfind(s.Read("REQUEST.TMP"), 0), 0u);
    EXPECT_NE(s.Read("REQUEST.TMP").find("PROGRAM:  PHASETAV PREDICTION "), std::string::npos);
    int pages = 0;
    EXPECT_EQ(suite::CheckPredictionPages(printed, &pages), "");
    EXPECT_EQ(pages, 3);
    EXPECT_NE(printed.find("OVERALL PREDICTION FOR A SEQUENCE OF  3  PHASES USING THE FILES BELOW"),
              std::string::npos);
    EXPECT_NE(printed.find("      WHEAT1.PLT      WHEAT2.PLT      WHEAT3.PLT      \r\n"),
              std::string::npos);
    EXPECT_NE(printed.find("      SUMDU for overall growth cycle =   2490 \r\n"),
              std::string::npos);
    EXPECT_NE(printed.find("(Critical phase = 2 )"), std::string::npos);
    EXPECT_EQ(CountOf(printed, "Starting in "), 12u);
    EXPECT_FALSE(s.Exists("TAV.OUT"));

    // The closing menu put phaseReturn back to 0 before the main menu.
    ChainContext c = LoadContextFile(s.Path("CHAIN.CTX"));
    EXPECT_EQ(c.phaseReturn, 0);
    EXPECT_EQ(c.phaseCount, 3);
}

// The report mode steers only TAV's reports of the phases: PHASE.DAT and PHASETAV's own report are
// the same whichever mode was chosen.
TEST(SuitePhase, TheModeChangesOnlyTheReportsOfThePhases) {
    Scratch base;
    ASSERT_EQ(base.Execute("torvadex", Lines(kPhaseRoad)).status, 0);
    const std::string basePrinted = base.Read("LPT1.PRN");
    const std::string sequence = "\r\n\r\n                     OVERALL PREDICTION";
    ASSERT_NE(basePrinted.find(sequence), std::string::npos);
    for (const std::string mode : {"1", "3"}) {
        std::vector<std::string> answers = kPhaseRoad;
        answers[1] = mode;
        Scratch s;
        Result r = s.Execute("torvadex", Lines(answers));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(s.Read("PHASE.DAT"), base.Read("PHASE.DAT"));
        const std::string printed = s.Read("LPT1.PRN");
        ASSERT_NE(printed.find(sequence), std::string::npos);
        EXPECT_EQ(printed.substr(printed.find(sequence)),
                  basePrinted.substr(basePrinted.find(sequence)));
        if (mode == "1") {
            EXPECT_EQ(CountOf(printed, "KEY DATA"), 3u);
            int pages = 0;
            EXPECT_EQ(suite::CheckPredictionPages(printed, &pages), "");
            EXPECT_EQ(pages, 3);
        } else {
            // Three extracts, the page break after the third (the last phase).
            EXPECT_EQ(CountOf(printed, "THE PREDICTION "), 0u);
            EXPECT_EQ(CountOf(printed, "\r\n\r\n" + std::string(108, '=') + "\r\n\f\r\n"), 1u);
            EXPECT_EQ(CountOf(printed, std::string(108, '=') + "\r\n"), 3u);
        }
    }
}

// A phase on a soil without horizons abandons the sequence: TAV notes it on the printer and goes
// to the main menu; PHASETAV does not come back.
TEST(SuitePhase, ASoilStopAbandonsTheSequenceForTheMainMenu) {
    Scratch s;
    Result r = s.Execute("torvadex", Lines({"3", "2",            // PHASETAV, prediction page only
                                            "1", "5", "1",       // WHEAT1 on NOHORIZ for all phases
                                            "2", "4", "1",       // monthly average OXFORD for all
                                            "1", "2", "0", "1",  // WHEAT2; no more; correct
                                            "0",                 // no critical phase
                                            "", "Kim", "5"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("         No soil horizons. Ceasing here."), std::string::npos);
    EXPECT_EQ(r.out.find("Current options are:"), std::string::npos);
    EXPECT_EQ(Screens(r.out).back().back(), "                   Enter no.:  5");
    EXPECT_EQ(s.Read("LPT1.PRN"), s.Read("REQUEST.TMP") + "         No soil\r\n\f\r\n");
    EXPECT_FALSE(s.Exists("PHASE.DAT"));
    EXPECT_FALSE(s.Exists("TAV.OUT"));
}

}  // namespace
}  // namespace tav::e2e
