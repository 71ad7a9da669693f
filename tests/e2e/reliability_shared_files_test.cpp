// The files of the working directory that a user, a script or another program may have put in
// the way: links planted at a work file's name, read-only kept files, FIFOs, devices and endless
// files where a file is read, and a context that cannot be written before a batch output file is
// replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/batch_context.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

const char* kFixture = "tests/fixtures/tav";

// A scratch copy of the fixture with a one-run batch ready in START.CTX.
struct BatchDir {
    explicit BatchDir(bool toFile = true) : s({kFixture}) {
        s.Write("MULTFILE.TMP", suite::RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML") + "\r\n");
        SaveContextFile(s.Path("START.CTX"), BatchContext(toFile ? "BATCH.OUT" : ""));
    }
    Result RunChain() const {
        return s.Execute("tav", Lines({"Kim", "5"}), {"--chain", "START.CTX"});
    }
    Scratch s;
};

TEST(ReliabilitySharedFiles, ALinkPlantedAtAWorkFileIsNeverWrittenThrough) {
    const std::string batchOutput = [] {
        BatchDir clean;
        EXPECT_EQ(clean.RunChain().status, 0);
        return clean.s.Read("BATCH.OUT");
    }();
    // Every work file of a batch to a file and of its hand-over to the main menu, each a link to
    // the soil catalogue or to a file outside the working directory.
    for (const char* work : {"REQUEST.TMP.NEW", "TAV.OUT.NEW", "BATCH.OUT.NEW", "CHAIN.CTX.NEW"}) {
        for (bool outside : {false, true}) {
            SCOPED_TRACE(std::string(work) + (outside ? " -> outside" : " -> SOILS/SOILS.NAM"));
            BatchDir b;
            const std::string catalogue = b.s.Read("SOILS/SOILS.NAM");
            const std::string target =
                outside ? b.s.Path("../escaped-" + std::string(work)) : b.s.Path("SOILS/SOILS.NAM");
            fs::create_symlink(target, b.s.Path(work));
            Result r = b.RunChain();
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(b.s.Read("SOILS/SOILS.NAM"), catalogue);
            EXPECT_FALSE(fs::exists(b.s.Path("../escaped-" + std::string(work))));
            EXPECT_EQ(b.s.Read("BATCH.OUT"), batchOutput);
            EXPECT_FALSE(fs::is_symlink(b.s.Path(work)));
        }
    }
    // MULTITAV's run list.
    {
        Scratch s({"tests/fixtures/multitav"});
        fs::create_symlink(s.Path("SOILS/SOILS.NAM"), s.Path("MULTFILE.TMP.NEW"));
        const std::string catalogue = s.Read("SOILS/SOILS.NAM");
        Result r =
            s.Execute("multitav", Lines({"1", "1", "1", "1", "0", "1", "0", "2", "1", "0", "1"}));
        EXPECT_EQ(s.Read("SOILS/SOILS.NAM"), catalogue) << r.err;
        EXPECT_TRUE(s.Exists("MULTFILE.TMP"));
    }
}

TEST(ReliabilitySharedFiles, AReadOnlyBatchOutputFileIsNotReplaced) {
    // TAV's batch to a file, and MULTITAV writing its run list into the named file.
    {
        BatchDir b;
        b.s.Write("BATCH.OUT", "kept\r\n");
        fs::permissions(b.s.Path("BATCH.OUT"), fs::perms(0444));
        Result r = b.RunChain();
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tav: error: cannot replace BATCH.OUT: it is read-only\n");
        EXPECT_EQ(b.s.Read("BATCH.OUT"), "kept\r\n");
        EXPECT_EQ(fs::status(b.s.Path("BATCH.OUT")).permissions(), fs::perms(0444));
    }
    {
        Scratch s({"tests/fixtures/multitav"});
        s.Write("BAD.OUT", "kept\r\n");
        fs::permissions(s.Path("BAD.OUT"), fs::perms(0444));
        Result r =
            s.Execute("multitav", Lines({"1", "2", "bad", "1", "1", "0", "1", "0", "2", "1", "0"}));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("BAD.OUT: it is read-only"), std::string::npos) << r.err;
        EXPECT_EQ(s.Read("BAD.OUT"), "kept\r\n");
        EXPECT_FALSE(s.Exists("MULTFILE.TMP"));
    }
}

TEST(ReliabilitySharedFiles, MultitavWritesTheContextBeforeItReplacesTheBatchOutputFile) {
    Scratch s({"tests/fixtures/multitav"});
    s.Write("BAD.OUT", "an earlier batch\r\n");
    s.Write("CHAIN.CTX.NEW/keep", "in the way of the context's work file\n");
    Result r =
        s.Execute("multitav", Lines({"1", "2", "bad", "1", "1", "0", "1", "0", "2", "1", "0"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("CHAIN.CTX"), std::string::npos) << r.err;
    EXPECT_EQ(s.Read("BAD.OUT"), "an earlier batch\r\n");
    EXPECT_FALSE(s.Exists("MULTFILE.TMP"));
}

TEST(ReliabilitySharedFiles, OnlyRegularFilesOfSensibleSizeAreRead) {
    struct Case {
        const char* what;
        const char* path;
        const char* kind;  // "fifo", "zero" (a link to /dev/zero), "huge" (65 MiB)
        std::vector<std::string> answers;
        std::vector<std::string> args;
        const char* reported;
    } cases[] = {
        {"the run list",
         "MULTFILE.TMP",
         "fifo",
         {"Kim"},
         {"--chain", "START.CTX"},
         "MULTFILE.TMP: it is a FIFO"},
        {"the run list",
         "MULTFILE.TMP",
         "huge",
         {"Kim"},
         {"--chain", "START.CTX"},
         "MULTFILE.TMP: it is larger than the 64 MiB"},
        {"the context file",
         "START.CTX",
         "fifo",
         {},
         {"--chain", "START.CTX"},
         "START.CTX: it is a FIFO"},
        {"the plant file",
         "PLANTS/GENERAL/WHEAT.PLT",
         "fifo",
         {"Kim"},
         {"--chain", "START.CTX"},
         "the plant file PLANTS/GENERAL/WHEAT.PLT: it is a FIFO"},
        {"the soil file",
         "SOILS/LOAM.SOL",
         "zero",
         {"Kim"},
         {"--chain", "START.CTX"},
         "SOILS/LOAM.SOL: it is a device"},
        {"the climate file",
         "CLIMATES/MONTHS/ACTUAL/SITE1.CML",
         "zero",
         {"Kim"},
         {"--chain", "START.CTX"},
         "SITE1.CML: it is a device"},
        {"the climate file",
         "CLIMATES/MONTHS/ACTUAL/SITE1.CML",
         "huge",
         {"Kim"},
         {"--chain", "START.CTX"},
         "SITE1.CML: it is larger than the 64 MiB"},
        {"the plant catalogue",
         "PLANTS/GENERAL/PGENERAL.NAM",
         "fifo",
         {"1", "", "1"},
         {},
         "PGENERAL.NAM: it is a FIFO"},
        {"the soil catalogue",
         "SOILS/SOILS.NAM",
         "huge",
         {"1", "", "1", "1"},
         {},
         "SOILS/SOILS.NAM: it is larger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " as " + c.kind);
        BatchDir b;
        b.s.Remove(c.path);
        const std::string path = b.s.Path(c.path);
        if (std::string(c.kind) == "fifo")
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        else if (std::string(c.kind) == "zero")
            fs::create_symlink("/dev/zero", path);
        else
            fs::resize_file((b.s.Write(c.path, ""), path), (64u << 20) + 1);
        Result r = b.s.Execute("tav", Lines(c.answers), c.args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err.rfind("tav: error: cannot ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.reported), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace tav::e2e
