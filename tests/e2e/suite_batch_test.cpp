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

using suite::CountOf;
using suite::RunLine;

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// MAIZE and WHEAT on DEEPLOAM with three monthly actual climates, in the order MULTITAV writes
// the combinations.
const std::vector<std::string> kRunList = {
    RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
    RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "KUALALUM.CML"),
    RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
    RunLine("WHEAT.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
    RunLine("WHEAT.PLT", "DEEPLOAM.SOL", "KUALALUM.CML"),
    RunLine("WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
};

std::string RunListText(const std::vector<std::string>& runs) {
    std::string text;
    for (const std::string& r : runs) text += r + "\r\n";
    return text;
}

// From the main menu into MULTITAV: the report mode (1 FULL, 2 PREDICN, 3 LASTLINES) and the
// output, a file named BATCH or the printer.
std::vector<std::string> MultitavStart(const std::string& mode, bool toFile) {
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
std::vector<std::string> TavAndExit(bool toFile) {
    if (toFile) return {"Kim", "5"};
    return {"", "Kim", "5"};
}

void ExpectCleanEnd(const Result& r) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The last screen is the main menu, answered with its exit.
    auto sc = Screens(r.out);
    ASSERT_FALSE(sc.empty());
    ASSERT_FALSE(sc.back().empty());
    EXPECT_EQ(sc.back().back(), "                   Enter no.:  5");
}

// Every screen snapshot shows the "PLANT - " lines of consecutive runs, in run-list order; the
// last snapshot shows the last run, and at least the last two runs are seen.
void ExpectPlantLines(const std::string& transcript, const std::vector<std::string>& runs) {
    std::vector<std::string> expected;
    for (const std::string& r : runs)
        expected.push_back(
            suite::PlantScreenLine(r.substr(0, 12), r.substr(14, 12), r.substr(28, 12)));
    std::vector<bool> seen(runs.size(), false);
    std::size_t lastEnd = 0;
    for (const auto& screen : Screens(transcript)) {
        std::vector<std::string> shown;
        for (const std::string& row : screen)
            if (suite::StartsWith(row, "PLANT - ")) shown.push_back(row);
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
        s.Execute("torvadex", Lines(MultitavStart(m.answer, true) + kSixRuns + TavAndExit(true)));
    ExpectCleanEnd(r);
    ExpectPlantLines(r.out, kRunList);

    EXPECT_EQ(s.Read("MULTFILE.TMP"), RunListText(kRunList));
    const std::string out = s.Read("BATCH.OUT");
    EXPECT_EQ(CompareGolden(Readable(out), "suite/" + m.golden), "");
    // The summary page comes first, as REQUEST.TMP holds it.
    const std::string request = s.Read("REQUEST.TMP");
    EXPECT_EQ(out.rfind(request, 0), 0u);
    for (const std::string& line : kRunList) {
        std::string row(21, ' ');
        row += line.substr(0, 12) + std::string(13, ' ') + line.substr(14, 12) +
               std::string(13, ' ') + line.substr(28, 12) + "\r\n";
        EXPECT_NE(request.find(row), std::string::npos) << row;
    }
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_FALSE(s.Exists("LPT1.PRN"));

    if (m.mode == "LASTLINES") {
        EXPECT_EQ(CountOf(out, "THE PREDICTION "), 0u);
        EXPECT_EQ(CountOf(out, "\r\n" + std::string(113, '=') + "\r\n"), kRunList.size());
        // Page breaks: the summary page, after the third extract, after the last.
        EXPECT_EQ(CountOf(out, "\f"), 3u);
    } else {
        int pages = 0;
        EXPECT_EQ(suite::CheckPredictionPages(out, &pages), "");
        EXPECT_EQ(pages, static_cast<int>(kRunList.size()));
        EXPECT_EQ(CountOf(out, "Warning !  Dummy relationships"), kRunList.size());
        EXPECT_EQ(CountOf(out, "KEY DATA"), m.mode == "FULL" ? kRunList.size() : 0u);
    }
    ChainContext c = LoadContextFile(s.Path("CHAIN.CTX"));
    EXPECT_EQ(c.batchFlag, "Y");
    EXPECT_EQ(c.reportMode, m.mode);
}

TEST_P(SuiteBatchMode, TheSameBatchToThePrinter) {
    const ModeCase& m = GetParam();
    Scratch file;
    Result rf = file.Execute("torvadex",
                             Lines(MultitavStart(m.answer, true) + kSixRuns + TavAndExit(true)));
    Scratch s;
    Result r =
        s.Execute("torvadex", Lines(MultitavStart(m.answer, false) + kSixRuns + TavAndExit(false)));
    ExpectCleanEnd(r);
    ExpectPlantLines(r.out, kRunList);
    EXPECT_EQ(s.Read("MULTFILE.TMP"), RunListText(kRunList));
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_FALSE(s.Exists("BATCH.OUT"));

    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_EQ(printed.rfind(s.Read("REQUEST.TMP"), 0), 0u);
    if (m.mode == "LASTLINES") {
        // The printer's extract ends with an empty line and a shorter rule.
        EXPECT_EQ(CompareGolden(Readable(printed), "suite/batch_printer_lastlines.txt"), "");
        EXPECT_EQ(CountOf(printed, "\r\n\r\n" + std::string(108, '=') + "\r\n"), kRunList.size());
        EXPECT_EQ(CountOf(printed, "\f"), 3u);
    } else {
        // No line of these reports is wider than the printer, so the printer receives exactly
        // what the batch output file receives.
        EXPECT_EQ(printed, file.Read("BATCH.OUT"));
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
    Result r =
        s.Execute("torvadex", Lines(MultitavStart("3", true) +
                                    std::vector<std::string>{"1", "7", "0",            // WHEAT
                                                             "1", "1", "5", "1", "3",  // soils
                                                             "0", "1", "4", "0", "1"} +
                                    TavAndExit(true)));
    ExpectCleanEnd(r);
    const std::vector<std::string> runs = {RunLine("WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
                                           RunLine("WHEAT.PLT", "NOHORIZ.SOL", "OXFORD.CML"),
                                           RunLine("WHEAT.PLT", "HARDPAN.SOL", "OXFORD.CML")};
    EXPECT_EQ(s.Read("MULTFILE.TMP"), RunListText(runs));
    ExpectPlantLines(r.out, runs);
    EXPECT_NE(r.out.find("         No soil horizons. Ceasing here."), std::string::npos);
    EXPECT_NE(r.out.find("         Texture too hard for root entry.  Ceasing here."),
              std::string::npos);

    const std::string out = s.Read("BATCH.OUT");
    EXPECT_EQ(CompareGolden(Readable(out), "suite/batch_soil_stops_lastlines.txt"), "");
    EXPECT_EQ(CountOf(out, "No soil horizons. Ceasing here."), 1u);
    EXPECT_EQ(CountOf(out, "Texture too hard for root entry.  Ceasing here."), 1u);
    EXPECT_EQ(CountOf(out, "\r\n" + std::string(113, '=') + "\r\n"), 1u);  // one extract
    EXPECT_FALSE(s.Exists("TAV.OUT"));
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
    s.Write("nightly.sh", kScript);
    fs::permissions(s.Path("nightly.sh"), fs::perms::owner_exec, fs::perm_options::add);
    // The programs are found on the PATH, as after an installation. The script's input: the name
    // for the summary page, then the main menu's exit.
    const char* path = std::getenv("PATH");
    Result r =
        s.Execute(fs::relative(s.Path("nightly.sh"), TAV_BIN_DIR).string(), Lines({"Kim", "5"}), {},
                  {{"PATH", std::string(TAV_BIN_DIR) + ":" + (path ? path : "/usr/bin:/bin")}});
    ExpectCleanEnd(r);
    EXPECT_NE(r.out.find("TORVADEX  -  predicting plant performance"), std::string::npos);
    ExpectPlantLines(r.out, {RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
                             RunLine("SORGHUM.PLT", "SAND.SOL", "NIAMEY.CML"),
                             RunLine("WHEAT.PLT", "HEAVYCLY.SOL", "OXFORD.CML")});

    const std::string out = s.Read("NIGHTLY.OUT");
    EXPECT_EQ(CompareGolden(Readable(out), "suite/script_batch.txt"), "");
    EXPECT_EQ(out.rfind(s.Read("REQUEST.TMP"), 0), 0u);
    // One extract per line of the run list, each naming its files, and the last page break.
    EXPECT_EQ(CountOf(out, "\r\n" + std::string(113, '=') + "\r\n"), 3u);
    EXPECT_NE(out.find(suite::FileNamesLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML").substr(1)),
              std::string::npos);
    EXPECT_NE(out.find(suite::FileNamesLine("SORGHUM.PLT", "SAND.SOL", "NIAMEY.CML").substr(1)),
              std::string::npos);
    EXPECT_NE(out.find(suite::FileNamesLine("WHEAT.PLT", "HEAVYCLY.SOL", "OXFORD.CML").substr(1)),
              std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
    // TAV handed the context on to the main menu.
    ChainContext c = LoadContextFile(s.Path("CHAIN.CTX"));
    EXPECT_EQ(c.batchFlag, "Y");
    EXPECT_EQ(c.periodHeadings[0], "Sep  ");  // OXFORD.CML, the last climate file
}

}  // namespace
}  // namespace tav::e2e
