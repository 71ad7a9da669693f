// The batch road on the sample working directory: the main menu starts MULTITAV, MULTITAV hands
// the run list to TAV, TAV runs it and goes back to the main menu; one input script drives the
// whole road, and the main menu's exit ends it. Also a batch started by a script that writes the
// run list and the context file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

using suite::countOf;
using suite::runLine;

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// MAIZE and WHEAT on DEEPLOAM with three monthly actual climates, in the order MULTITAV writes
// the combinations.
const std::vector<std::string> kRunList = {
    runLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
    runLine("MAIZE.PLT", "DEEPLOAM.SOL", "KUALALUM.CML"),
    runLine("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
    runLine("WHEAT.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
    runLine("WHEAT.PLT", "DEEPLOAM.SOL", "KUALALUM.CML"),
    runLine("WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
};

std::string runListText(const std::vector<std::string>& runs) {
    std::string text;
    for (const std::string& r : runs) text += r + "\r\n";
    return text;
}

// From the main menu into MULTITAV: the report mode (1 FULL, 2 PREDICN, 3 LASTLINES) and the
// output, a file named BATCH or the printer.
std::vector<std::string> multitavStart(const std::string& mode, bool toFile) {
    std::vector<std::string> a = {"2", mode};
    if (toFile) return a + std::vector<std::string>{"2", "batch"};
    return a + std::vector<std::string>{"1"};
}

// General plants 2 (MAIZE) and 7 (WHEAT), soil 1 (DEEPLOAM), monthly actual climates 1
// (DESMOINE), 2 (KUALALUM) and 4 (OXFORD), the list confirmed.
const std::vector<std::string> kSixRuns = {"1", "2", "1", "7", "0", "1", "0", "1",
                                           "1", "1", "2", "1", "4", "0", "1"};

// TAV's questions before the batch (the printer's ENTER pause, the name), then the main menu's
// exit.
std::vector<std::string> tavAndExit(bool toFile) {
    if (toFile) return {"Kim", "5"};
    return {"", "Kim", "5"};
}

void expectCleanEnd(const Result& r) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The last screen is the main menu, answered with its exit.
    auto sc = screens(r.out);
    ASSERT_FALSE(sc.empty());
    ASSERT_FALSE(sc.back().empty());
    EXPECT_EQ(sc.back().back(), "                   Enter no.:  5");
}

// Every screen snapshot shows the "PLANT - " lines of consecutive runs, in run-list order; the
// last snapshot shows the last run, and at least the last two runs are seen.
void expectPlantLines(const std::string& transcript, const std::vector<std::string>& runs) {
    std::vector<std::string> expected;
    for (const std::string& r : runs)
        expected.push_back(
            suite::plantScreenLine(r.substr(0, 12), r.substr(14, 12), r.substr(28, 12)));
    std::vector<bool> seen(runs.size(), false);
    std::size_t lastEnd = 0;
    for (const auto& screen : screens(transcript)) {
        std::vector<std::string> shown;
        for (const std::string& row : screen)
            if (suite::startsWith(row, "PLANT - ")) shown.push_back(row);
        if (shown.empty()) continue;
        std::size_t from = 0;
        while (from < expected.size() && expected[from] != shown[0]) ++from;
        ASSERT_LT(from, expected.size()) << "not a run of the list: " << shown[0];
        ASSERT_LE(from + shown.size(), expected.size()) << shown[0];
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], expected[from + i]);
            seen[from + i] = true;
        }
        lastEnd = from + shown.size();
    }
    EXPECT_EQ(lastEnd, runs.size());
    EXPECT_GE(std::count(seen.begin(), seen.end(), true), 2);
}

struct ModeCase {
    std::string answer;  // MULTITAV's option
    std::string mode;
    std::string golden;
};

void PrintTo(const ModeCase& m, std::ostream* os) {
    *os << m.mode;
}

class SuiteBatchMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SuiteBatchMode, BatchToAFileFromTheMainMenu) {
    const ModeCase& m = GetParam();
    Scratch s;
    Result r =
        s.run("torvadex", lines(multitavStart(m.answer, true) + kSixRuns + tavAndExit(true)));
    expectCleanEnd(r);
    expectPlantLines(r.out, kRunList);

    EXPECT_EQ(s.read("MULTFILE.TMP"), runListText(kRunList));
    const std::string out = s.read("BATCH.OUT");
    EXPECT_EQ(compareGolden(readable(out), "suite/" + m.golden), "");
    // The summary page comes first, as REQUEST.TMP holds it.
    const std::string request = s.read("REQUEST.TMP");
    EXPECT_EQ(out.rfind(request, 0), 0u);
    for (const std::string& line : kRunList) {
        std::string row(21, ' ');
        row += line.substr(0, 12) + std::string(13, ' ') + line.substr(14, 12) +
               std::string(13, ' ') + line.substr(28, 12) + "\r\n";
        EXPECT_NE(request.find(row), std::string::npos) << row;
    }
    EXPECT_FALSE(s.exists("TAV.OUT"));
    EXPECT_FALSE(s.exists("LPT1.PRN"));

    if (m.mode == "LASTLINES") {
        EXPECT_EQ(countOf(out, "THE PREDICTION "), 0u);
        EXPECT_EQ(countOf(out, "\r\n" + std::string(113, '=') + "\r\n"), kRunList.size());
        // Page breaks: the summary page, after the third extract, after the last.
        EXPECT_EQ(countOf(out, "\f"), 3u);
    } else {
        int pages = 0;
        EXPECT_EQ(suite::checkPredictionPages(out, &pages), "");
        EXPECT_EQ(pages, static_cast<int>(kRunList.size()));
        EXPECT_EQ(countOf(out, "Warning !  Dummy relationships"), kRunList.size());
        EXPECT_EQ(countOf(out, "KEY DATA"), m.mode == "FULL" ? kRunList.size() : 0u);
    }
    ChainContext c = loadContextFile(s.path("CHAIN.CTX"));
    EXPECT_EQ(c.batchFlag, "Y");
    EXPECT_EQ(c.reportMode, m.mode);
}

TEST_P(SuiteBatchMode, TheSameBatchToThePrinter) {
    const ModeCase& m = GetParam();
    Scratch file;
    Result rf =
        file.run("torvadex", lines(multitavStart(m.answer, true) + kSixRuns + tavAndExit(true)));
    Scratch s;
    Result r =
        s.run("torvadex", lines(multitavStart(m.answer, false) + kSixRuns + tavAndExit(false)));
    expectCleanEnd(r);
    expectPlantLines(r.out, kRunList);
    EXPECT_EQ(s.read("MULTFILE.TMP"), runListText(kRunList));
    EXPECT_FALSE(s.exists("TAV.OUT"));
    EXPECT_FALSE(s.exists("BATCH.OUT"));

    const std::string printed = s.read("LPT1.PRN");
    EXPECT_EQ(printed.rfind(s.read("REQUEST.TMP"), 0), 0u);
    if (m.mode == "LASTLINES") {
        // The printer's extract ends with an empty line and a shorter rule.
        EXPECT_EQ(compareGolden(readable(printed), "suite/batch_printer_lastlines.txt"), "");
        EXPECT_EQ(countOf(printed, "\r\n\r\n" + std::string(108, '=') + "\r\n"), kRunList.size());
        EXPECT_EQ(countOf(printed, "\f"), 3u);
    } else {
        // No line of these reports is wider than the printer, so the printer receives exactly
        // what the batch output file receives.
        EXPECT_EQ(printed, file.read("BATCH.OUT"));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SuiteBatchMode,
                         ::testing::Values(ModeCase{"1", "FULL", "batch_full.txt"},
                                           ModeCase{"2", "PREDICN", "batch_predicn.txt"},
                                           ModeCase{"3", "LASTLINES", "batch_lastlines.txt"}),
                         [](const auto& info) { return info.param.mode; });

// WHEAT on DEEPLOAM, NOHORIZ (no horizons) and HARDPAN (too hard) with OXFORD, mode LASTLINES to
// a file: the runs that stop early are copied whole; the others give their extract.
TEST(SuiteBatch, SoilStopsInALastLinesBatch) {
    Scratch s;
    Result r = s.run("torvadex", lines(multitavStart("3", true) +
                                       std::vector<std::string>{"1", "7", "0",            // WHEAT
                                                                "1", "1", "5", "1", "3",  // soils
                                                                "0", "1", "4", "0", "1"} +
                                       tavAndExit(true)));
    expectCleanEnd(r);
    const std::vector<std::string> runs = {runLine("WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
                                           runLine("WHEAT.PLT", "NOHORIZ.SOL", "OXFORD.CML"),
                                           runLine("WHEAT.PLT", "HARDPAN.SOL", "OXFORD.CML")};
    EXPECT_EQ(s.read("MULTFILE.TMP"), runListText(runs));
    expectPlantLines(r.out, runs);
    EXPECT_NE(r.out.find("         No soil horizons. Ceasing here."), std::string::npos);
    EXPECT_NE(r.out.find("         Texture too hard for root entry.  Ceasing here."),
              std::string::npos);

    const std::string out = s.read("BATCH.OUT");
    EXPECT_EQ(compareGolden(readable(out), "suite/batch_soil_stops_lastlines.txt"), "");
    EXPECT_EQ(countOf(out, "No soil horizons. Ceasing here."), 1u);
    EXPECT_EQ(countOf(out, "Texture too hard for root entry.  Ceasing here."), 1u);
    EXPECT_EQ(countOf(out, "\r\n" + std::string(113, '=') + "\r\n"), 1u);  // one extract
    EXPECT_FALSE(s.exists("TAV.OUT"));
}

// The worked example of a batch without the dialogue: a shell script in the working directory
// writes the run list and the context file (plain LF line ends, as here-documents give them) and
// starts TAV on them. Any slot left out of the context file keeps its fresh value.
const char* kScript = R"(#!/bin/sh
cat > MULTFILE.TMP <<'EOF'
MAIZE.PLT     DEEPLOAM.SOL  DESMOINE.CML
SORGHUM.PLT   SAND.SOL      NIAMEY.CML
WHEAT.PLT     HEAVYCLY.SOL  OXFORD.CML
EOF
cat > CHAIN.CTX <<'EOF'
# the runs of MULTFILE.TMP, final outcome only, into NIGHTLY.OUT
climateKind=1
climateDataKind="ACTUAL"
outputToFile="y"
permanentOutputFile="NIGHTLY.OUT"
batchFlag="Y"
periodDirectory="MONTHS"
periodLabel=" "
phaseCount=0
reportMode="LASTLINES"
plantDirectory="PLANTS/GENERAL/"
daysPerPeriod=30
EOF
exec tav --chain CHAIN.CTX
)";

TEST(SuiteBatch, ABatchStartedByAScriptRunsEveryLineAndEndsInTheMainMenu) {
    Scratch s;
    s.write("nightly.sh", kScript);
    fs::permissions(s.path("nightly.sh"), fs::perms::owner_exec, fs::perm_options::add);
    // The programs are found on the PATH, as after an installation. The script's input: the name
    // for the summary page, then the main menu's exit.
    const char* path = std::getenv("PATH");
    Result r =
        s.run(fs::relative(s.path("nightly.sh"), TAV_BIN_DIR).string(), lines({"Kim", "5"}), {},
              {{"PATH", std::string(TAV_BIN_DIR) + ":" + (path ? path : "/usr/bin:/bin")}});
    expectCleanEnd(r);
    EXPECT_NE(r.out.find("TORVADEX  -  predicting plant performance"), std::string::npos);
    expectPlantLines(r.out, {runLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
                             runLine("SORGHUM.PLT", "SAND.SOL", "NIAMEY.CML"),
                             runLine("WHEAT.PLT", "HEAVYCLY.SOL", "OXFORD.CML")});

    const std::string out = s.read("NIGHTLY.OUT");
    EXPECT_EQ(compareGolden(readable(out), "suite/script_batch.txt"), "");
    EXPECT_EQ(out.rfind(s.read("REQUEST.TMP"), 0), 0u);
    // One extract per line of the run list, each naming its files, and the last page break.
    EXPECT_EQ(countOf(out, "\r\n" + std::string(113, '=') + "\r\n"), 3u);
    EXPECT_NE(out.find(suite::fileNamesLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML").substr(1)),
              std::string::npos);
    EXPECT_NE(out.find(suite::fileNamesLine("SORGHUM.PLT", "SAND.SOL", "NIAMEY.CML").substr(1)),
              std::string::npos);
    EXPECT_NE(out.find(suite::fileNamesLine("WHEAT.PLT", "HEAVYCLY.SOL", "OXFORD.CML").substr(1)),
              std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
    EXPECT_FALSE(s.exists("TAV.OUT"));
    EXPECT_FALSE(s.exists("LPT1.PRN"));
    // TAV handed the context on to the main menu.
    ChainContext c = loadContextFile(s.path("CHAIN.CTX"));
    EXPECT_EQ(c.batchFlag, "Y");
    EXPECT_EQ(c.periodHeadings[0], "Sep  ");  // OXFORD.CML, the last climate file
}

}  // namespace
}  // namespace tav::e2e
