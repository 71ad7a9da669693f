// Every data file read the same whatever its line ends, however long its lines and whatever bytes
// stand where the readers do not look: a batch run (and a phase sequence report) on a file with
// LF line ends, a 100 000-character line of binary bytes in a place the reader passes over, or
// such bytes after the last column a line is read to, prints exactly what the clean file prints.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/batch_context.h"
#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

const char* kFixture = "tests/fixtures/tav";
const char* kPlant = "PLANTS/GENERAL/WHEAT.PLT";
const char* kSoil = "SOILS/LOAM.SOL";
const char* kClimate = "CLIMATES/MONTHS/ACTUAL/SITE1.CML";
const char* kRunList = "MULTFILE.TMP";
const char* kContext = "START.CTX";

// 100 000 characters of every byte but the line ends (NUL, 0xFF, escape, form feed, tab, end of
// file mark ...) and the colon, which would make a soil line a data line.
std::string Junk(const std::string& head = "") {
    std::string s = head;
    for (int i = 0; s.size() < 100000; ++i) {
        char c = static_cast<char>(i * 37 % 256);
        if (c == '\n' || c == '\r' || c == ':') c = '\xff';
        s += c;
    }
    return s;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> v;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        v.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return v;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

std::string WithLf(const std::string& text) {
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) s += text[i];
    return s;
}

// The line padded with blanks to `column` characters, then junk.
std::string JunkAfter(std::string line, std::size_t column) {
    line.resize(std::max(line.size(), column), ' ');
    return line + Junk(" ");
}

// Index of the first line that starts with `head`.
std::size_t LineStarting(const std::vector<std::string>& lines, const std::string& head) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(head, 0) == 0) return i;
    ADD_FAILURE() << "no line starts with " << head;
    return 0;
}

// A batch of one run to the printer; what was printed.
std::string PrintedBatch(const std::function<void(const Scratch&)>& change) {
    Scratch s({kFixture});
    // The line fills its 40 columns, as the summary page copies columns 29 to 40 as they stand.
    s.Write(kRunList, "WHEAT.PLT     LOAM.SOL      SITE1.CML   \r\n");
    SaveContextFile(s.Path(kContext), BatchContext(""));
    change(s);
    Result r = s.Execute("tav", Lines({"", "Kim", "5"}), {"--chain", kContext});
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 400);
    EXPECT_TRUE(r.err.empty()) << r.err.substr(0, 400);
    return s.Exists("LPT1.PRN") ? s.Read("LPT1.PRN") : std::string();
}

// Rewrites the lines of one file of the scratch directory.
std::function<void(const Scratch&)> Edit(const std::string& file,
                                         std::function<void(std::vector<std::string>&)> how) {
    return [file, how](const Scratch& s) {
        std::vector<std::string> lines = SplitCrLf(s.Read(file));
        how(lines);
        s.Write(file, JoinCrLf(lines));
    };
}

std::function<void(const Scratch&)> LfEnds(const std::string& file) {
    return [file](const Scratch& s) { s.Write(file, WithLf(s.Read(file))); };
}

TEST(ReliabilityDataNoise, EveryFileOfABatchReadsTheSameWithNoiseWhereNoReaderLooks) {
    const std::string clean = PrintedBatch([](const Scratch&) {});
    ASSERT_NE(clean.find("THE PREDICTION "), std::string::npos);
    ASSERT_NE(clean.find("Test site one"), std::string::npos);

    struct Case {
        const char* what;
        std::function<void(const Scratch&)> change;
    } cases[] = {
        {"plant file with LF line ends", LfEnds(kPlant)},
        {"plant file: junk as line 1, between blocks and after column 80 of data lines",
         Edit(kPlant,
              [](std::vector<std::string>& l) {
                  l[0] = Junk();
                  const std::size_t reln = LineStarting(l, "Reln 1");
                  l[reln + 1] = JunkAfter(l[reln + 1], 80);
                  l[reln + 3] = JunkAfter(l[reln + 3], 80);
                  l.insert(l.begin() + static_cast<long>(LineStarting(l, "Reln 2")), Junk("x"));
              })},
        {"soil file with LF line ends", LfEnds(kSoil)},
        {"soil file: junk as line 1, as a header line, as a line without a colon and after "
         "column 64 of a data line",
         Edit(kSoil,
              [](std::vector<std::string>& l) {
                  l[0] = Junk();
                  l.insert(l.begin() + 2, Junk("x"));
                  const std::size_t depth = LineStarting(l, "     4.");
                  l[depth] = JunkAfter(l[depth], 64);
                  l.insert(l.begin() + static_cast<long>(depth), Junk("x"));
              })},
        {"climate file with LF line ends", LfEnds(kClimate)},
        {"climate file: junk as its title, as an identification line, between items and after "
         "column 72 of a values line",
         Edit(kClimate,
              [](std::vector<std::string>& l) {
                  l[0] = Junk();
                  l[LineStarting(l, " 5.")] = Junk("x");
                  const std::size_t rain = LineStarting(l, "CLIM 1.");
                  l[rain + 1] = JunkAfter(l[rain + 1], 72);
                  l.insert(l.begin() + static_cast<long>(rain) + 2, Junk("x"));
              })},
        {"run list with LF line ends", LfEnds(kRunList)},
        {"run list: junk after column 40",
         Edit(kRunList, [](std::vector<std::string>& l) { l[0] = JunkAfter(l[0], 40); })},
        {"context file with LF line ends and a junk comment line",
         [](const Scratch& s) {
             s.Write(kContext, "#" + Junk() + "\n" + WithLf(s.Read(kContext)));
         }},
    };
    for (const Case& c : cases) {
        const std::string printed = PrintedBatch(c.change);
        EXPECT_TRUE(printed == clean) << c.what;
    }
}

// A standalone run to the printer that picks line 2 of each catalogue; what was printed.
std::string PrintedStandalone(const std::function<void(const Scratch&)>& change) {
    Scratch s({kFixture});
    for (const char* catalogue : {"PLANTS/GENERAL/PGENERAL.NAM", "SOILS/SOILS.NAM",
                                  "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM"}) {
        std::string lines = s.Read(catalogue);
        s.Write(catalogue,
                "OTHER.XXX       Another file\r\n" + lines.substr(0, lines.find('\n') + 1));
    }
    change(s);
    Result r = s.Execute("tav", Lines({"1", "", "1", "2", "2", "1", "2", "Kim", "6"}));
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 400);
    return s.Exists("LPT1.PRN") ? s.Read("LPT1.PRN") : std::string();
}

TEST(ReliabilityDataNoise, CataloguesListTheSameWithLongBinaryLinesAndLfEnds) {
    const std::string clean = PrintedStandalone([](const Scratch&) {});
    ASSERT_NE(clean.find("THE PREDICTION "), std::string::npos);
    const std::string printed = PrintedStandalone([](const Scratch& s) {
        for (const char* catalogue : {"PLANTS/GENERAL/PGENERAL.NAM", "SOILS/SOILS.NAM",
                                      "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM"}) {
            std::vector<std::string> l = SplitCrLf(s.Read(catalogue));
            l[0] = "OTHER.XXX       " + Junk();
            std::string text;
            for (const std::string& line : l) text += line + "\n";
            s.Write(catalogue, text);
        }
    });
    EXPECT_TRUE(printed == clean);
}

// The context that TAV hands back after running the two phases of the worked fixture.
ChainContext HandedBack() {
    ChainContext c;
    c.phaseReturn = 1;
    c.phaseCount = 2;
    c.climateKind = 1;
    c.criticalPhase = 2;
    c.reportMode = "FULL";
    c.hasPeriodHeadings = true;
    c.periodLabel = " ";
    c.periodDirectory = "MONTHS";
    c.climateDataKind = "ACTUAL";
    c.daysPerPeriod = 30;
    for (int p = 0; p < 12; ++p) c.periodHeadings[p] = "  P" + std::to_string(p + 1);
    return c;
}

// PHASETAV's report after a phase sequence; it ends at the closing menu's exit.
std::string PrintedPhaseReport(const std::function<void(const Scratch&)>& change) {
    Scratch s({"tests/fixtures/phasetav/worked"});
    SaveContextFile(s.Path("CHAIN.CTX"), HandedBack());
    change(s);
    Result r = s.Execute("phasetav", Lines({"4"}), {"--chain", "CHAIN.CTX"});
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 400);
    return s.Exists("LPT1.PRN") ? s.Read("LPT1.PRN") : std::string();
}

TEST(ReliabilityDataNoise, PhaseFileAndRunListReadTheSameWithNoiseWhereNoReaderLooks) {
    const std::string clean = PrintedPhaseReport([](const Scratch&) {});
    ASSERT_NE(clean.find("WHEAT1.PLT"), std::string::npos);

    struct Case {
        const char* what;
        std::function<void(const Scratch&)> change;
    } cases[] = {
        {"PHASE.DAT with LF line ends", LfEnds("PHASE.DAT")},
        {"PHASE.DAT: junk after the twelfth field of DU, GLR and LGS lines",
         Edit("PHASE.DAT",
              [](std::vector<std::string>& l) {
                  for (std::string& line : l)
                      if (line.rfind("SUM ", 0) != 0) line = JunkAfter(line, 56);
              })},
        {"PHASE.DAT: blank lines between the records", Edit("PHASE.DAT",
                                                            [](std::vector<std::string>& l) {
                                                                l.insert(l.begin() + 4,
                                                                         std::string(100000, ' '));
                                                                l.insert(l.begin(), "\t");
                                                            })},
        {"run list with LF line ends and junk after column 40",
         [](const Scratch& s) {
             std::vector<std::string> l = SplitCrLf(s.Read(kRunList));
             std::string text;
             for (const std::string& line : l) text += JunkAfter(line, 40) + "\n";
             s.Write(kRunList, text);
         }},
    };
    for (const Case& c : cases) {
        const std::string printed = PrintedPhaseReport(c.change);
        EXPECT_TRUE(printed == clean) << c.what;
    }
}

}  // namespace
}  // namespace tav::e2e
