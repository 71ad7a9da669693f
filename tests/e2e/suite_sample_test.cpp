// Every sample plant against every sample soil and every sample climate file of one kind, one
// batch per kind, started through the context file: every run ends properly and its report is
// whole.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::Bare;
using suite::RunLine;
using suite::StartsWith;

// Seven plants by seven soils by four sites make 196 runs for one climate kind in one batch; the
// three phasic plants below make 84.
const std::vector<std::string> kGeneralPlants = {"LETTUCE.PLT", "MAIZE.PLT",   "OILPALM.PLT",
                                                 "POTATO.PLT",  "SORGHUM.PLT", "SOYBEAN.PLT",
                                                 "WHEAT.PLT"};
const std::vector<std::string> kPhasicPlants = {"WHEAT1.PLT", "WHEAT2.PLT", "WHEAT3.PLT"};
// NOHORIZ.SOL and HARDPAN.SOL stop a run early, and CheckRun picks them out by these exact names.
// Another soil that stops a run needs a case there too.
const std::vector<std::string> kSoils = {"DEEPLOAM.SOL", "FERRAL.SOL",  "HARDPAN.SOL",
                                         "HEAVYCLY.SOL", "NOHORIZ.SOL", "SAND.SOL",
                                         "STONYSLP.SOL"};
// Names without an extension: RunEveryCombination appends the one of the climate kind, so OXFORD
// becomes OXFORD.CMV for kind 2. With the four characters of the extension a name still fits the
// 12-column field of a run line.
const std::vector<std::string> kSites = {"DESMOINE", "KUALALUM", "NIAMEY", "OXFORD"};

struct Kind {
    int number;
    std::string dataKind, directory, label, extension;
    int days;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Kind;
// without it a failing test would show the parameter as raw bytes.
void PrintTo(const Kind& k, std::ostream* os) {
    *os << "climate kind " << k.number;
}

const std::vector<Kind> kKinds = {
    {1, "ACTUAL", "MONTHS", " ", ".CML", 30},
    {2, "AVERAGE", "MONTHS", " ", ".CMV", 30},
    {3, "ACTUAL", "TENDAYS", "Tenday period", ".CTL", 10},
    {4, "AVERAGE", "TENDAYS", "Tenday period", ".CTV", 10},
    {5, "ACTUAL", "WEEKS", "Week no.", ".CWL", 7},
    {6, "AVERAGE", "WEEKS", "Week no.", ".CWV", 7},
};

// Text values stand in quotes and numbers bare, one key to a line. For kind 4 this gives
// climateKind=4, climateDataKind="AVERAGE" and daysPerPeriod=10. The output name ALL.OUT must
// match the file RunEveryCombination reads back.
std::string BatchContext(const Kind& k, const std::string& plantDirectory) {
    return "climateKind=" + std::to_string(k.number) +
           "\n"
           "climateDataKind=\"" +
           k.dataKind +
           "\"\n"
           "outputToFile=\"y\"\n"
           "phaseReturn=999\n"
           "permanentOutputFile=\"ALL.OUT\"\n"
           "batchFlag=\"Y\"\n"
           "periodDirectory=\"" +
           k.directory +
           "\"\n"
           "periodLabel=\"" +
           k.label +
           "\"\n"
           "reportMode=\"FULL\"\n"
           "plantDirectory=\"" +
           plantDirectory +
           "\"\n"
           "daysPerPeriod=" +
           std::to_string(k.days) + "\n";
}

// Checks one run's part of a batch output file in mode FULL: from its "KEY DATA" line to the page
// break line that ends it. Returns "" or the first fault.
std::string CheckRun(const std::vector<std::string>& ln, std::size_t from, std::size_t to,
                     const std::string& plant, const std::string& soil,
                     const std::string& climate) {
    std::string part;
    // The line ends are put back so that one search can span several lines, blank ones included.
    for (std::size_t i = from; i < to; ++i) part += ln[i] + "\r\n";
    const std::string names = suite::FileNamesLine(plant, soil, climate);
    auto has = [&](const std::string& what) { return part.find(what) != std::string::npos; };
    if (ln[to - 1] != "\f") return "the run does not end with a page break";
    if (soil == "NOHORIZ.SOL" || soil == "HARDPAN.SOL") {
        const std::string stop = soil == "NOHORIZ.SOL"
                                     ? "         No soil horizons. Ceasing here."
                                     : "         Texture too hard for root entry.  Ceasing here.";
        // Matching through to the page break proves that nothing follows the stop text in the run.
        if (!has(names + "\r\n\r\n" + stop + "\r\n\r\n\f\r\n")) return "no soil stop text";
        if (has("THE CLIMATE") || has("THE PREDICTION") || has("Warning !"))
            return "a soil stop that went on";
        return "";
    }
    // The soil section follows the texture rating, so only a run without a soil stop has it.
    if (!has("THE SOIL (time-constant factors)                           Data-file:    " + soil))
        return "no soil section";
    if (suite::CountOf(part, "THE CLIMATE (time-varying factors)") != 1) return "no climate page";
    if (!has("Data-file:    " + climate)) return "no climate file name";
    if (!has("THE PREDICTION \r\n\r\n" + names + "\r\n")) return "no prediction page";
    int pages = 0;
    std::string page = suite::CheckPredictionPages(part, &pages);
    if (!page.empty()) return page;
    if (pages != 1) return "not one prediction page";
    const bool perennial = plant == "OILPALM.PLT";
    // The comparison fails both ways: OILPALM.PLT without the notice, or any other plant with it.
    if (perennial != has("Plant treated as perennial without growth phases.   Analysis has ceased"))
        return "the perennial notice";
    // The warning block closes the report: its lines, then the page break line.
    std::size_t w = to;
    // w keeps the value to when no line matches, which the next check reads as not found.
    for (std::size_t i = from; i < to; ++i)
        if (ln[i] == "      Warning !  Dummy relationships were used for the following:") w = i;
    if (w == to) return "no warning block";
    // Both neighbours lie inside the run: line from is "KEY DATA" and line to - 1 is the page
    // break, so w is neither of them.
    if (!ln[w - 1].empty() || !ln[w + 1].empty()) return "the blank lines of the warning block";
    if (w + 3 > to - 1) return "an empty warning block";
    for (std::size_t i = w + 2; i < to - 1; ++i) {
        const bool none = ln[i] == std::string(23, ' ') + "No dummy relationships used";
        if (!(StartsWith(ln[i], std::string(23, ' ') + "Fact") || none)) return "[" + ln[i] + "]";
        // to - 1 - (w + 2) is the number of entries, so the "none" line must be the only one.
        if (none && to - 1 - (w + 2) != 1) return "a list with \"No dummy relationships used\"";
    }
    return "";
}

// Returns void because the ASSERT macros need it; a failed one leaves only this function.
void RunEveryCombination(const Kind& k, const std::vector<std::string>& plants,
                         const std::string& plantDirectory) {
    Scratch s;
    std::vector<std::string> runs;
    std::string list;
    for (const std::string& p : plants)
        for (const std::string& so : kSoils)
            for (const std::string& c : kSites) {
                // runs keeps the order of the list file, which later pairs the k-th report with
                // the k-th run.
                runs.push_back(RunLine(p, so, c + k.extension));
                list += runs.back() + "\r\n";
            }
    s.Write("MULTFILE.TMP", list);
    s.Write("ALL.CTX", BatchContext(k, plantDirectory));
    // The output goes to a file, so the answers hold no reply to a printer prompt, only the name
    // and the final menu choice.
    Result r = s.Execute("tav", Lines({"Kim", "5"}), {"--chain", "ALL.CTX"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("TORVADEX  -  predicting plant performance"), std::string::npos);
    EXPECT_FALSE(s.Exists("TAV.OUT"));

    const std::vector<std::string> ln = suite::TextLines(s.Read("ALL.OUT"));
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < ln.size(); ++i)
        if (ln[i] == "KEY DATA") starts.push_back(i);
    // A missing or extra report would shift every later pairing, so the test stops here instead of
    // checking reports against the wrong runs.
    ASSERT_EQ(starts.size(), runs.size());
    // The end of the file serves as the next start for the last run.
    starts.push_back(ln.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A run's part begins with its identification lines, before "KEY DATA"; taking the part
        // from KEY DATA to the next run's KEY DATA leaves those at the end of the part before.
        std::size_t end = starts[i + 1];
        while (end > starts[i] && ln[end - 1] != "\f") --end;
        // The fields of a run line start at columns 0, 14 and 28, each 12 wide. EXPECT lets the
        // loop go on, so one batch reports every faulty combination.
        EXPECT_EQ(CheckRun(ln, starts[i], end, Bare(runs[i].substr(0, 12)),
                           Bare(runs[i].substr(14, 12)), Bare(runs[i].substr(28, 12))),
                  "")
            << runs[i];
    }
}

class SuiteSample : public ::testing::TestWithParam<Kind> {};

TEST_P(SuiteSample, EveryGeneralPlantSoilAndClimate) {
    RunEveryCombination(GetParam(), kGeneralPlants, "PLANTS/GENERAL/");
}

TEST_P(SuiteSample, EveryPhasicPlantSoilAndClimate) {
    RunEveryCombination(GetParam(), kPhasicPlants, "PLANTS/PHASIC/TEMPDAY/");
}

// Test names may hold only letters, digits and underscores and must be unique, hence Kind1 to
// Kind6.
INSTANTIATE_TEST_SUITE_P(Kinds, SuiteSample, ::testing::ValuesIn(kKinds), [](const auto& info) {
    return "Kind" + std::to_string(info.param.number);
});

}  // namespace
}  // namespace tav::e2e
