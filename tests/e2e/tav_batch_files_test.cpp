// What a TAV batch reads and leaves in the working directory: each run's report is a scratch text
// that no file shows (an earlier report file and a leftover work file go, as before), and a data
// file that cannot be read stops the batch at the run that comes to it, with the message a fresh
// read of it gives, whatever the runs before it made of the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

namespace fs = std::filesystem;
using suite::RunLine;

std::string ContextText(const std::string& mode, bool toFile) {
    return std::string("climateKind=1\nclimateDataKind=\"ACTUAL\"\n") + "outputToFile=\"" +
           (toFile ? "y" : " ") + "\"\npermanentOutputFile=\"" + (toFile ? "BATCH.OUT" : "") +
           "\"\nbatchFlag=\"Y\"\nperiodDirectory=\"MONTHS\"\nperiodLabel=\" \"\nphaseCount=0\n"
           "reportMode=\"" +
           mode + "\"\nplantDirectory=\"PLANTS/GENERAL/\"\ndaysPerPeriod=30\n";
}

// Runs the batch of `runs` on the sample in `s`; to the printer the first answer confirms it.
Result RunBatchFiles(const Scratch& s, const std::vector<std::string>& runs,
                     const std::string& mode, bool toFile) {
    std::string list;
    for (const std::string& r : runs) list += r + "\r\n";
    s.Write("MULTFILE.TMP", list);
    s.Write("START.CTX", ContextText(mode, toFile));
    return s.Execute("tav",
                     Lines(toFile ? std::vector<std::string>{"Kim", "5"}
                                  : std::vector<std::string>{"", "Kim", "5"}),
                     {"--chain", "START.CTX"});
}

// What the batch added after its summary page (the batch output file or the printer).
std::string BatchPart(const Scratch& s, bool toFile) {
    const std::string all = s.Read(toFile ? "BATCH.OUT" : "LPT1.PRN");
    const std::string summary = s.Read("REQUEST.TMP");
    EXPECT_EQ(all.rfind(summary, 0), 0u);
    return all.substr(std::min(summary.size(), all.size()));
}

// A finished run, a run stopped by its soil and a run of other files.
const std::vector<std::string> kRuns = {
    RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
    RunLine("WHEAT.PLT", "NOHORIZ.SOL", "OXFORD.CML"),
    RunLine("WHEAT.PLT", "DEEPLOAM.SOL", "NIAMEY.CML"),
    RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
};

TEST(TavBatchFiles, NoReportFileIsLeftWhateverWasAtItsNames) {
    struct Case {
        const char* what;
        std::function<void(const Scratch&)> plant;
        bool workNameStays;  // something the suite never removes is at the work file's name
    };
    const std::vector<Case> cases = {
        {"nothing", [](const Scratch&) {}, false},
        {"an earlier report file", [](const Scratch& s) { s.Write("TAV.OUT", "old report\r\n"); },
         false},
        {"a work file left by a run that did not finish",
         [](const Scratch& s) { s.Write("TAV.OUT.NEW", "half a report\r\n"); }, false},
        {"a link to the soil catalogue at the work file's name",
         [](const Scratch& s) {
             fs::create_symlink(s.Path("SOILS/SOILS.NAM"), s.Path("TAV.OUT.NEW"));
         },
         false},
        {"a folder at the work file's name",
         [](const Scratch& s) { s.Write("TAV.OUT.NEW/keep", "a file of the user's\n"); }, true},
    };
    for (const std::string mode : {"LASTLINES", "PREDICN", "FULL"}) {
        for (bool toFile : {true, false}) {
            Scratch clean;
            ASSERT_EQ(RunBatchFiles(clean, kRuns, mode, toFile).status, 0);
            const std::string expected = BatchPart(clean, toFile);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + ", mode " + mode +
                             (toFile ? ", to a file" : ", to the printer"));
                Scratch s;
                const std::string catalogue = s.Read("SOILS/SOILS.NAM");
                c.plant(s);
                const Result r = RunBatchFiles(s, kRuns, mode, toFile);
                EXPECT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(BatchPart(s, toFile), expected);
                EXPECT_FALSE(s.Exists("TAV.OUT"));
                EXPECT_EQ(fs::exists(fs::symlink_status(s.Path("TAV.OUT.NEW"))), c.workNameStays);
                EXPECT_EQ(s.Read("SOILS/SOILS.NAM"), catalogue);
                if (c.workNameStays) {
                    EXPECT_EQ(s.Read("TAV.OUT.NEW/keep"), "a file of the user's\n");
                }
            }
        }
    }
}

TEST(TavBatchFiles, AFileThatCannotBeReadStopsTheRunThatReadsIt) {
    struct Case {
        const char* what;
        std::function<void(const Scratch&)> plant;
        std::vector<std::string> runs;  // the last one fails
        const char* named;              // in the message
    };
    const std::vector<Case> cases = {
        {"a missing climate file that runs stopped by their soil named before",
         [](const Scratch&) {},
         {RunLine("MAIZE.PLT", "NOHORIZ.SOL", "GONE.CML"),
          RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
          RunLine("WHEAT.PLT", "NOHORIZ.SOL", "GONE.CML"),
          RunLine("WHEAT.PLT", "DEEPLOAM.SOL", "GONE.CML")},
         "CLIMATES/MONTHS/ACTUAL/GONE.CML"},
        {"a soil file without its data lines, after runs of other soils",
         [](const Scratch& s) {
             s.Write("SOILS/BROKEN.SOL", "SOIL FILE  BROKEN.SOL\r\n 1. Site: x\r\n");
         },
         {RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
          RunLine("MAIZE.PLT", "SAND.SOL", "OXFORD.CML"),
          RunLine("MAIZE.PLT", "BROKEN.SOL", "OXFORD.CML")},
         "SOILS/BROKEN.SOL"},
        {"a plant file without the end of its identification, after runs of other plants",
         [](const Scratch& s) {
             s.Write("PLANTS/GENERAL/BROKEN.PLT", "PLANT FILE  BROKEN.PLT\r\nno end\r\n");
         },
         {RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
          RunLine("WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
          RunLine("BROKEN.PLT", "DEEPLOAM.SOL", "OXFORD.CML")},
         "PLANTS/GENERAL/BROKEN.PLT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The failing run alone reads its file afresh: the message to expect.
        Scratch alone;
        c.plant(alone);
        const Result fresh = RunBatchFiles(alone, {c.runs.back()}, "PREDICN", true);
        EXPECT_EQ(fresh.status, 1);
        EXPECT_NE(fresh.err.find(c.named), std::string::npos) << fresh.err;
        // The runs before it, without it: what the batch output file holds when it stops.
        Scratch before;
        c.plant(before);
        const std::vector<std::string> earlier(c.runs.begin(), c.runs.end() - 1);
        ASSERT_EQ(RunBatchFiles(before, earlier, "PREDICN", true).status, 0);

        Scratch s;
        c.plant(s);
        const Result r = RunBatchFiles(s, c.runs, "PREDICN", true);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, fresh.err);
        EXPECT_EQ(BatchPart(s, true), BatchPart(before, true));
        EXPECT_FALSE(s.Exists("TAV.OUT.NEW"));
    }
}

}  // namespace
}  // namespace tav::e2e
