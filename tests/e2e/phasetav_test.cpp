// PHASETAV run as a program: the phase-list dialogue up to the hand-over to TAV, and the report
// after TAV has run the phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/harness.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

// A scratch directory with its own copy of phasetav beside stand-ins for tav and torvadex, so
// that a chain ends at once: a stand-in notes how it was started ("tav --chain CHAIN.CTX" in
// STARTED.TXT) and keeps the context it was handed (tav.CTX, torvadex.CTX).
class Suite {
  public:
    explicit Suite(const std::vector<std::string>& fixtures) : s(fixtures) {
        fs::create_directories(s.Path("bin"));
        fs::copy_file(std::string(TAV_BIN_DIR) + "/phasetav", s.Path("bin/phasetav"));
        for (const char* name : {"tav", "torvadex"}) {
            const std::string stub = s.Path(std::string("bin/") + name);
            s.Write(std::string("bin/") + name,
                    "#!/bin/sh\n"
                    "name=$(basename \"$0\")\n"
                    "echo \"$name $*\" >> STARTED.TXT\n"
                    "if [ \"$1\" = --chain ]; then cp \"$2\" \"$name.CTX\"; fi\n");
            fs::permissions(stub, fs::perms::owner_all, fs::perm_options::add);
        }
    }

    Result RunWith(const std::vector<std::string>& answers,
                   const std::vector<std::string>& args = {}) {
        const std::string self =
            fs::relative(s.Path("bin/phasetav"), fs::path(TAV_BIN_DIR)).string();
        return s.Execute(self, Lines(answers), args);
    }

    ChainContext Handed(const std::string& program) const {
        return LoadContextFile(s.Path(program + ".CTX"));
    }

    Scratch s;
};

int CountLines(const std::string& text, const std::string& line) {
    int n = 0;
    std::size_t from = 0;
    const std::string wanted = line + "\n";
    if (text.rfind(wanted, 0) == 0) ++n;
    while ((from = text.find("\n" + wanted, from)) != std::string::npos) {
        ++n;
        from += wanted.size();
    }
    return n;
}

const char* kDialogueFixture = "tests/fixtures/phasetav/dialogue";

TEST(PhasetavDialogue, PhaseListToTheHandOver) {
    Suite suite({kDialogueFixture});
    suite.s.Write("PHASE.DAT", "DU  10 \r\n");  // left from an earlier sequence
    Result r = suite.RunWith({
        "2.5", "9", "1",       // start menu: asked again, then full reporting
        "1",   "1", "2", "0",  // phase 1: plant 1, soil 1, same soil asked again, no
        "7",   "1", "1", "0",  // climate kind asked again, monthly actual, climate 1, not the same
        "3",   "1",            // more plant files: asked again, yes
        "2",   "2", "1",       // phase 2: plant 2, soil 2, the same soil for the rest
        "2",   "1",            // climate 2 (the kind is not asked again), the same for the rest
        "1",   "4", "0",       // phase 3: plant 4 (a short catalogue line); no more
        "1",                   // the list is correct
        "1",   "2",            // a critical phase: phase 2
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CompareGolden(r.out, "phasetav/dialogue.txt"), "");
    EXPECT_FALSE(suite.s.Exists("PHASE.DAT"));
    EXPECT_EQ(suite.s.Read("MULTFILE.TMP"),
              "WHEAT1.PLT    LOAM.SOL      NORTH.CML   \r\n"
              "WHEAT2.PLT    CLAY.SOL      SOUTH.CML   \r\n"
              "RYE.PLT       CLAY.SOL      SOUTH.CML   \r\n");
    EXPECT_EQ(suite.s.Read("STARTED.TXT"), "tav --chain CHAIN.CTX\n");
    ChainContext c = suite.Handed("tav");
    EXPECT_EQ(c.phaseCount, 3);
    EXPECT_EQ(c.criticalPhase, 2);
    EXPECT_EQ(c.reportMode, "FULL");
    EXPECT_EQ(c.climateKind, 1);
    EXPECT_EQ(c.climateDataKind, "ACTUAL");
    EXPECT_EQ(c.periodDirectory, "MONTHS");
    EXPECT_EQ(c.periodLabel, " ");
    EXPECT_EQ(c.daysPerPeriod, 30);
    EXPECT_EQ(c.phaseReturn, 0);
    EXPECT_EQ(c.batchFlag, "");
    EXPECT_TRUE(c.hasPeriodHeadings);
}

TEST(PhasetavDialogue, SixPhasesAreTheMost) {
    Suite suite({kDialogueFixture});
    std::vector<std::string> answers = {"3", "1", "1", "1", "2", "1", "1"};
    for (const char* plant : {"2", "3", "1", "2", "3"}) {
        answers.push_back("1");  // any more plant files: yes
        answers.push_back(plant);
    }
    answers.insert(answers.end(), {"1", "0"});  // correct; no critical phase
    Result r = suite.RunWith(answers);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CountLines(r.out, "      Any more plant files wanted (1,0)?  1"), 5);
    EXPECT_EQ(CountLines(r.out, "      Any more plant files wanted (1,0)?"), 5);
    EXPECT_EQ(CountLines(r.out,
                         "      A sequence holds six phases at most: no more plant files can be "
                         "added."),
              1);
    EXPECT_NE(
        r.out.find("Plant files =  6            Soil files =  6             Climate files =  6"),
        std::string::npos);
    std::string list = suite.s.Read("MULTFILE.TMP");
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 6);
    EXPECT_EQ(list.substr(0, 42), "WHEAT1.PLT    LOAM.SOL      VALLEY.CMV  \r\n");
    ChainContext c = suite.Handed("tav");
    EXPECT_EQ(c.phaseCount, 6);
    EXPECT_EQ(c.criticalPhase, 0);
    EXPECT_EQ(c.reportMode, "LASTLINES");
    EXPECT_EQ(c.climateKind, 2);
    EXPECT_EQ(c.climateDataKind, "AVERAGE");
}

TEST(PhasetavDialogue, ARejectedListIsChosenAgainWithItsClimateKind) {
    Suite suite({kDialogueFixture});
    Result r = suite.RunWith({
        "2",  // prediction page only
        "1",
        "1",
        "1",
        "1",
        "1",
        "1",
        "0",  // plant, soil, same, kind 1, climate, same, no more
        "0",  // not correct
        "3",
        "2",
        "0",
        "2",
        "1",
        "0",
        "0",  // plant 3, soil 2, kind 2 asked again, climate 1
        "1",
        "0",
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CountLines(r.out, "           Which type of climate file wanted?"), 4);
    EXPECT_EQ(suite.s.Read("MULTFILE.TMP"), "WHEAT3.PLT    CLAY.SOL      VALLEY.CMV  \r\n");
    ChainContext c = suite.Handed("tav");
    EXPECT_EQ(c.phaseCount, 1);
    EXPECT_EQ(c.reportMode, "PREDICN");
    EXPECT_EQ(c.climateKind, 2);
}

TEST(PhasetavDialogue, QuittingAChooserLeadsToTheClosingMenu) {
    Suite suite({kDialogueFixture});
    Result r = suite.RunWith({
        "1", "999",       // full reporting; quit the plant listing
        "5", "2.5", "1",  // closing menu: asked again twice, then another run
        "4",              // start menu: main menu
    });
    EXPECT_EQ(r.status, 0) << r.err;
    auto sc = Screens(r.out);
    int closing = 0;
    for (const auto& rows : sc) {
        if (rows.size() < 17 || rows[16].rfind("                   Enter no.:", 0) != 0) continue;
        EXPECT_EQ(rows[7], "                      1. Another PHASETAV run");
        EXPECT_EQ(rows[11], "                      3. Return to the shell");
        // "Current options are:" stands over the first showing only.
        EXPECT_EQ(rows[5] == "                   Current options are:", closing < 2) << closing;
        ++closing;
    }
    EXPECT_EQ(closing, 6);  // three showings, each before and after its answer
    EXPECT_EQ(suite.s.Read("STARTED.TXT"), "torvadex --chain CHAIN.CTX\n");
    // Another run starts from a fresh context: the report mode chosen before is gone.
    ChainContext c = suite.Handed("torvadex");
    EXPECT_EQ(c.reportMode, "");
    EXPECT_EQ(c.phaseReturn, 0);
}

TEST(PhasetavDialogue, AnOldPhaseFileThatCannotBeDeletedStopsTheRun) {
    Suite suite({kDialogueFixture});
    suite.s.Write("PHASE.DAT/KEEP", "x");  // a directory of that name cannot be deleted
    Result r = suite.RunWith({"1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot delete PHASE.DAT"), std::string::npos) << r.err;
}

TEST(PhasetavDialogue, LeavingFromTheStartMenu) {
    Suite suite({kDialogueFixture});
    Result r = suite.RunWith({"5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(suite.s.Exists("STARTED.TXT"));
}

// The context that TAV hands back after running the phases.
ChainContext HandedBack(int phases, int kind, float critical) {
    ChainContext c;
    c.phaseReturn = 1;
    c.phaseCount = static_cast<float>(phases);
    c.climateKind = static_cast<float>(kind);
    c.criticalPhase = critical;
    c.reportMode = "FULL";
    c.hasPeriodHeadings = true;
    if (kind <= 2) {
        c.periodLabel = " ";
        c.periodDirectory = "MONTHS";
        c.daysPerPeriod = 30;
        const char* months[12] = {"  JAN", "  FEB", "  MAR", "  APR", "  MAY", "  JUN",
                                  "  JUL", "  AUG", "  SEP", "  OCT", "  NOV", "  DEC"};
        for (int p = 0; p < 12; ++p) c.periodHeadings[p] = months[p];
    } else {
        c.periodLabel = "Tenday period";
        c.periodDirectory = "TENDAYS";
        c.daysPerPeriod = 10;
        for (int p = 0; p < 12; ++p) c.periodHeadings[p] = "   " + std::to_string(p + 13);
    }
    c.climateDataKind = kind % 2 ? "ACTUAL" : "AVERAGE";
    return c;
}

struct ReportCase {
    const char* name;  // fixture folder and golden files
    int phases, kind;
    float critical;
};

class PhasetavReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(PhasetavReport, PrintsTheSequenceReport) {
    const ReportCase& c = GetParam();
    Suite suite({kDialogueFixture, std::string("tests/fixtures/phasetav/") + c.name});
    SaveContextFile(suite.s.Path("CHAIN.CTX"), HandedBack(c.phases, c.kind, c.critical));
    Result r = suite.RunWith({"4"}, {"--chain", "CHAIN.CTX"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CompareGolden(Readable(suite.s.Read("LPT1.PRN")),
                            std::string("phasetav/") + c.name + "_report.txt"),
              "");
    EXPECT_EQ(CompareGolden(r.out, std::string("phasetav/") + c.name + "_screens.txt"), "");
    EXPECT_TRUE(suite.s.Exists("PHASE.DAT"));  // kept until the next sequence
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PhasetavReport,
                         ::testing::Values(ReportCase{"worked", 2, 1, 2},
                                           ReportCase{"mixed", 3, 2, 0},
                                           ReportCase{"unusable", 4, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhasetavReport, TheReportIsPrintedOnceAndAnotherRunStartsAfresh) {
    Suite suite({kDialogueFixture, "tests/fixtures/phasetav/worked"});
    SaveContextFile(suite.s.Path("CHAIN.CTX"), HandedBack(2, 1, 2));
    Result r = suite.RunWith({"1", "5"}, {"--chain", "CHAIN.CTX"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(suite.s.Exists("PHASE.DAT"));  // the new start deleted it
    std::string printed = suite.s.Read("LPT1.PRN");
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 3);
}

TEST(PhasetavReport, MissingFilesEndTheRunBeforeAnythingIsPrinted) {
    for (const char* missing : {"PHASE.DAT", "MULTFILE.TMP"}) {
        Suite suite({kDialogueFixture, "tests/fixtures/phasetav/worked"});
        suite.s.Remove(missing);
        SaveContextFile(suite.s.Path("CHAIN.CTX"), HandedBack(2, 1, 2));
        Result r = suite.RunWith({"4"}, {"--chain", "CHAIN.CTX"});
        EXPECT_EQ(r.status, 1) << missing;
        EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
        EXPECT_FALSE(suite.s.Exists("LPT1.PRN")) << missing;
    }
}

TEST(PhasetavReport, APhaseCountThatNoSequenceHasIsRefused) {
    for (int phases : {0, 7}) {
        Suite suite({kDialogueFixture, "tests/fixtures/phasetav/worked"});
        SaveContextFile(suite.s.Path("CHAIN.CTX"), HandedBack(phases, 1, 2));
        Result r = suite.RunWith({"4"}, {"--chain", "CHAIN.CTX"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("1 to 6"), std::string::npos) << r.err;
        EXPECT_FALSE(suite.s.Exists("LPT1.PRN"));
    }
}

}  // namespace
}  // namespace tav::e2e
