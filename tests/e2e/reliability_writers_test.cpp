// Files that a user keeps are written in one step (a work file beside them, renamed into place):
// a write that cannot be finished leaves the file as it was and no work file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

std::vector<std::string> WorkFiles(const Scratch& s) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(s.Dir()))
        if (entry.path().extension() == ".NEW" && entry.is_regular_file())
            found.push_back(entry.path().string());
    return found;
}

// MULTITAV to a file named BAD: mode FULL, the first plant, soil and climate file of the fixture
// catalogues, the list confirmed.
const std::vector<std::string> kBatchToBad = {"1", "2", "bad", "1", "1", "0",
                                              "1", "0", "2",   "1", "0"};

TEST(ReliabilityWriters, MultitavKeepsAnEarlierBatchOutputFileWhenItCannotWriteTheNewOne) {
    Scratch s({"tests/fixtures/multitav"});
    s.Write("BAD.OUT", "an earlier batch\r\n");
    s.Write("BAD.OUT.NEW/keep", "in the way of the work file\n");
    s.Write("MULTFILE.TMP", "OLD.PLT       OLD.SOL       OLD.CMV\r\n");
    Result r = s.Execute("multitav", Lines(kBatchToBad));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("multitav: error: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("BAD.OUT"), std::string::npos) << r.err;
    EXPECT_EQ(s.Read("BAD.OUT"), "an earlier batch\r\n");
    EXPECT_FALSE(s.Exists("MULTFILE.TMP"));  // no run list left for a later TAV
    EXPECT_FALSE(s.Exists("CHAIN.CTX"));
    EXPECT_EQ(WorkFiles(s), std::vector<std::string>{});
}

TEST(ReliabilityWriters, MultitavReplacesTheBatchOutputFileWhole) {
    Scratch s({"tests/fixtures/multitav"});
    s.Write("BAD.OUT", std::string(5000, 'x') + "\r\nan earlier, longer batch\r\n");
    Result r = s.Execute("multitav", Lines(kBatchToBad));
    // MULTITAV has handed over; TAV then meets the end of the input.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(s.Read("BAD.OUT"), s.Read("MULTFILE.TMP"));
    EXPECT_EQ(WorkFiles(s), std::vector<std::string>{});
}

}  // namespace
}  // namespace tav::e2e
