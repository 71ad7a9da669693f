// TAV's batch loop: the summary page, one run per run-list line and the hand-over at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/batch_context.h"
#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

const char* kFixture = "tests/fixtures/tav";

// A run-list line: the three names in columns 1-12, 15-26 and 29-40.
std::string RunLine(std::string plant, std::string soil, const std::string& climate) {
    plant.resize(14, ' ');
    soil.resize(14, ' ');
    return plant + soil + climate;
}

void WriteRunList(const Scratch& s, const std::vector<std::string>& runs) {
    std::string text;
    for (const std::string& r : runs) text += r + "\r\n";
    s.Write("MULTFILE.TMP", text);
}

// The context MULTITAV hands over for a batch of monthly actual climate files.
Result RunConsoleBatch(const Scratch& s, const ChainContext& c,
                       const std::vector<std::string>& answers) {
    SaveContextFile(s.Path("START.CTX"), c);
    return s.Execute("tav", Lines(answers), {"--chain", "START.CTX"});
}

TEST(TavBatch, ABrokenPlantFileEndsTavAndNothingOfItsRunIsPrinted) {
    Scratch s({kFixture});
    s.Write("PLANTS/GENERAL/BROKEN.PLT", "PLANT\r\nno end of the identification\r\n");
    WriteRunList(s, {RunLine("BROKEN.PLT", "LOAM.SOL", "SITE1.CML")});
    Result r = RunConsoleBatch(s, BatchContext("", "FULL"), {"", "Kim"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("PLANTS/GENERAL/BROKEN.PLT"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    // The printer holds the summary page and nothing else.
    EXPECT_EQ(s.Read("LPT1.PRN"), s.Read("REQUEST.TMP"));
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_FALSE(s.Exists("TAV.OUT.NEW"));
}

TEST(TavBatch, ABrokenPlantFileLeavesTheBatchOutputFileAsItWas) {
    Scratch s({kFixture});
    s.Write("PLANTS/GENERAL/BROKEN.PLT", "PLANT\r\nid\r\n***\r\nReln\r\n       1\r\n");
    WriteRunList(s, {RunLine("BROKEN.PLT", "LOAM.SOL", "SITE1.CML")});
    s.Write("BATCH.OUT", "what MULTITAV wrote\r\n");
    Result r = RunConsoleBatch(s, BatchContext("BATCH.OUT", "PREDICN"), {"Kim"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("block 1"), std::string::npos) << r.err;
    // The summary page replaced MULTITAV's content; no part of the broken run follows it.
    EXPECT_EQ(s.Read("BATCH.OUT"), s.Read("REQUEST.TMP"));
    EXPECT_EQ(CompareGolden(Readable(s.Read("REQUEST.TMP")), "tav/batch_summary_file.txt"), "");
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
    EXPECT_FALSE(s.Exists("BATCH.OUT.NEW"));
}

TEST(TavBatch, BlankRunListLinesAreNoRuns) {
    Scratch s({kFixture});
    // A hand-written run list: an empty line, a line of blanks between the runs, a last one too.
    s.Write("MULTFILE.TMP", "\r\n" + RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML") + "\r\n" +
                                std::string(40, ' ') + "\r\n" +
                                RunLine("PASTURE.PLT", "LOAM.SOL", "SITE1.CML") + "\r\n   \r\n");
    Result r = RunConsoleBatch(s, BatchContext("BATCH.OUT", "PREDICN"), {"Kim", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string summary = s.Read("REQUEST.TMP");
    const std::string runs = std::string(21, ' ') + "WHEAT.PLT" + std::string(16, ' ') +
                             "LOAM.SOL" + std::string(17, ' ') + "SITE1.CML\r\n" +
                             std::string(21, ' ') + "PASTURE.PLT" + std::string(14, ' ') +
                             "LOAM.SOL" + std::string(17, ' ') + "SITE1.CML\r\n\r\n\f\r\n";
    EXPECT_NE(summary.find("Climate files\r\n\r\n" + runs), std::string::npos) << summary;
    const std::string out = s.Read("BATCH.OUT");
    std::size_t predictions = 0;
    for (std::size_t at = out.find("THE PREDICTION "); at != std::string::npos;
         at = out.find("THE PREDICTION ", at + 1))
        ++predictions;
    EXPECT_EQ(predictions, 2u);
    EXPECT_EQ(r.out.find("PLANT -" + std::string(7, ' ') + "SOIL - "), std::string::npos);
}

TEST(TavBatch, TheRunListReadsTheSameWhateverItsLineEndsAndLength) {
    // The run list is read a block at a time: line ends of every kind, blank lines, no line end on
    // the last line, and lines longer than a block all give the same runs, summary and output.
    std::vector<std::string> runs{RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML   "),
                                  RunLine("PASTURE.PLT", "NOHOR.SOL", "SITE1.CML   "),
                                  RunLine("WHEAT.PLT", "NOHOR.SOL", "SITE1.CML   ")};
    const std::string wide(70000, ' ');  // past a line, the columns after 40 are not read
    const struct {
        const char* what;
        std::string list;
    } cases[] = {
        {"CR LF", runs[0] + "\r\n" + runs[1] + "\r\n" + runs[2] + "\r\n"},
        {"LF, blank lines, no last line end",
         "\n" + runs[0] + "\n   \n\n" + runs[1] + "\n" + runs[2]},
        {"CR alone", runs[0] + "\r\r" + runs[1] + "\r" + wide + "\r" + runs[2] + "\r"},
        {"lines longer than a block", wide + "\r\n" + runs[0] + wide + "\r\n" + runs[1] + wide +
                                          "\r\n" + wide + "\n" + runs[2] + wide},
    };
    for (bool toFile : {true, false}) {
        std::string summary, output;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (toFile ? ", to a file" : ", to the printer"));
            Scratch s({kFixture});
            s.Write("MULTFILE.TMP", c.list);
            Result r = RunConsoleBatch(s, BatchContext(toFile ? "BATCH.OUT" : "", "LASTLINES"),
                                       toFile ? std::vector<std::string>{"Kim", "5"}
                                              : std::vector<std::string>{"", "Kim", "5"});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("Batch finished: 3 runs"), std::string::npos) << r.out;
            const std::string out = s.Read(toFile ? "BATCH.OUT" : "LPT1.PRN");
            EXPECT_EQ(out.rfind(s.Read("REQUEST.TMP"), 0), 0u);
            EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
            if (summary.empty()) {
                summary = s.Read("REQUEST.TMP");
                output = out;
                EXPECT_EQ(summary.find(runs[0]), std::string::npos) << "the names are laid out";
                continue;
            }
            EXPECT_EQ(s.Read("REQUEST.TMP"), summary);
            EXPECT_EQ(out, output);
        }
    }
}

}  // namespace
}  // namespace tav::e2e
