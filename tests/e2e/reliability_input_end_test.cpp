// The end of scripted input, wherever a program waits for an answer: every program stops at once
// with exit status 3 and one line on standard error that names it, and leaves no work file and no
// half-made result behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/batch_context.h"
#include "tests/e2e/harness.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

// Files whose name ends in ".NEW" or ".TMP" below the scratch directory, other than the run list
// and REQUEST.TMP (scratch files that stay by design).
std::vector<std::string> WorkFiles(const Scratch& s) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(s.Dir())) {
        const std::string name = entry.path().filename().string();
        if (name == "MULTFILE.TMP" || name == "REQUEST.TMP" || name.rfind(".io", 0) == 0) continue;
        const std::string ext = entry.path().extension().string();
        if (ext == ".NEW" || ext == ".TMP") found.push_back(entry.path().string());
    }
    return found;
}

TEST(ReliabilityInputEnd, EveryProgramStopsWithStatusThreeAndOneLine) {
    struct Case {
        const char* where;
        const char* program;
        std::vector<std::string> answers;
        const char* waiting;   // part of the prompt on the last screen
        const char* reported;  // the program named on standard error
        bool batch = false;    // started by a chain with a batch context
    } cases[] = {
        {"main menu", "torvadex", {}, "Enter no.:", "torvadex"},
        {"TAV's destination screen", "tav", {}, "Enter a number:", "tav"},
        {"TAV's plant listing", "tav", {"1", "", "1"}, "Enter no. (no more files", "tav"},
        {"TAV's report file name", "tav", {"2", "1"}, "Enter filename wanted", "tav"},
        {"TAV's name prompt", "tav", {"1", "", "1", "1", "1", "1", "1"}, "Enter your name", "tav"},
        {"TAV's options menu after a run",
         "tav",
         {"1", "", "1", "1", "1", "1", "1", "Kim"},
         "Enter option number",
         "tav"},
        {"TAV's batch summary name prompt", "tav", {}, "Enter your name", "tav", true},
        {"MULTITAV's first menu", "multitav", {}, "Enter no.:", "multitav"},
        {"MULTITAV's plant list", "multitav", {"1", "1", "1"}, "0 = next scroll", "multitav"},
        {"PHASETAV's first menu", "phasetav", {}, "Enter no.:", "phasetav"},
        {"PHASETAV's phase list", "phasetav", {"1", "1"}, "0 = next screen", "phasetav"},
        {"CLIMATE's main menu", "climate", {}, "Enter a number:", "climate"},
        {"CLIMATE's site name", "climate", {"1", "1", "1", "1"}, "climate site-name", "climate"},
        {"TAV started by the main menu", "torvadex", {"1"}, "Enter a number:", "tav"},
    };
    for (const Case& c : cases) {
        Scratch s({"sample"});
        std::vector<std::string> args;
        if (c.batch) {
            s.Write("MULTFILE.TMP", "WHEAT.PLT     DEEPLOAM.SOL  OXFORD.CML\r\n");
            SaveContextFile(s.Path("START.CTX"), BatchContext("BATCH.OUT"));
            args = {"--chain", "START.CTX"};
        }
        Result r = s.Execute(c.program, Lines(c.answers), args);
        EXPECT_EQ(r.status, 3) << c.where << ": " << r.err;
        const auto shown = Screens(r.out);
        ASSERT_FALSE(shown.empty()) << c.where;
        std::string last;
        for (const std::string& row : shown.back()) last += row + "\n";
        EXPECT_NE(last.find(c.waiting), std::string::npos) << c.where << "\n" << last;
        EXPECT_EQ(r.err, std::string(c.reported) +
                             ": end of input while waiting for an answer; stopping\n")
            << c.where;
        EXPECT_EQ(WorkFiles(s), std::vector<std::string>{}) << c.where;
        EXPECT_FALSE(s.Exists("TAV.OUT")) << c.where;
    }
}

TEST(ReliabilityInputEnd, ClimateStoresNothingWhenTheInputEndsDuringTheDataEntry) {
    Scratch s({"sample"});
    const std::string catalogue = s.Read("CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM");
    // Monthly actual data from January, the site and the file name, the latitude, then the first
    // two values of item 1.
    Result r = s.Execute("climate", Lines({"1", "1", "1", "1", "Ends early", "1", "early", "1",
                                           "40", "1", "60", "55"}));
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err, "climate: end of input while waiting for an answer; stopping\n");
    EXPECT_FALSE(s.Exists("CLIMATES/MONTHS/ACTUAL/EARLY.CML"));
    EXPECT_EQ(s.Read("CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM"), catalogue);
    EXPECT_EQ(WorkFiles(s), std::vector<std::string>{});
}

TEST(ReliabilityInputEnd, ABatchToAFileThatStopsAtTheNamePromptKeepsMultitavsFile) {
    Scratch s({"sample"});
    s.Write("MULTFILE.TMP", "WHEAT.PLT     DEEPLOAM.SOL  OXFORD.CML\r\n");
    s.Write("BATCH.OUT", "WHEAT.PLT     DEEPLOAM.SOL  OXFORD.CML\r\n");
    SaveContextFile(s.Path("START.CTX"), BatchContext("BATCH.OUT"));
    Result r = s.Execute("tav", "", {"--chain", "START.CTX"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(s.Read("BATCH.OUT"), "WHEAT.PLT     DEEPLOAM.SOL  OXFORD.CML\r\n");
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
}

}  // namespace
}  // namespace tav::e2e
