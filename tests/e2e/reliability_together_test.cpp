// Two programs of the suite started at the same moment in one working directory: a second batch
// waits for the first (the lock of the working directory), so both batch output files and the
// printer file come out as each batch alone would make them, and two CLIMATE sessions storing at
// once both keep their catalogue line. Each case runs as many pairs side by side, every pair in a
// directory of its own, so that an overlap that goes wrong shows within one test run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/batch_context.h"
#include "tests/e2e/climate_session.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::RunLine;

// Pairs started side by side per case: enough that sharing a work file shows every time.
constexpr int kPairs = 16;

const std::string kRunList = RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML") + "\r\n" +
                             RunLine("WHEAT.PLT", "SAND.SOL", "OXFORD.CML") + "\r\n" +
                             RunLine("SORGHUM.PLT", "HEAVYCLY.SOL", "NIAMEY.CML") + "\r\n";

// A scratch copy of the sample with the run list and the contexts A.CTX and B.CTX.
std::unique_ptr<Scratch> BatchDirectory(bool toFile) {
    auto s = std::make_unique<Scratch>();
    s->Write("MULTFILE.TMP", kRunList);
    SaveContextFile(s->Path("A.CTX"), BatchContext(toFile ? "A.OUT" : ""));
    SaveContextFile(s->Path("B.CTX"), BatchContext(toFile ? "B.OUT" : ""));
    return s;
}

// The batch's answers: ENTER once the printer is ready, the name, and the main menu's exit.
std::string BatchInput(bool toFile) {
    return toFile ? Lines({"Kim", "5"}) : Lines({"", "Kim", "5"});
}

TEST(ReliabilityTogether, TwoBatchesInOneDirectoryEachGiveWhatTheyGiveAlone) {
    for (bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "to files A.OUT and B.OUT" : "to the printer");
        // What one batch makes on its own.
        auto alone = BatchDirectory(toFile);
        Result solo = alone->Execute("tav", BatchInput(toFile), {"--chain", "A.CTX"});
        ASSERT_EQ(solo.status, 0) << solo.err;
        const std::string expected = alone->Read(toFile ? "A.OUT" : "LPT1.PRN");
        ASSERT_FALSE(expected.empty());

        std::vector<std::unique_ptr<Scratch>> dirs;
        std::vector<Launch> launches;
        for (int p = 0; p < kPairs; ++p) {
            dirs.push_back(BatchDirectory(toFile));
            for (const char* ctx : {"A.CTX", "B.CTX"})
                launches.push_back(
                    {dirs.back().get(), "tav", BatchInput(toFile), {"--chain", ctx}});
        }
        const std::vector<Result> results = RunTogether(launches);
        int wrong = 0;
        for (int p = 0; p < kPairs; ++p) {
            const Scratch& s = *dirs[static_cast<std::size_t>(p)];
            bool ok = true;
            for (int k = 0; k < 2; ++k) {
                const Result& r = results[static_cast<std::size_t>(2 * p + k)];
                ok = ok && r.status == 0;
                EXPECT_EQ(r.status, 0) << "pair " << p << ": " << r.err;
            }
            if (toFile)
                ok = ok && s.Read("A.OUT") == expected && s.Read("B.OUT") == expected;
            else
                ok = ok && s.Read("LPT1.PRN") == expected + expected;
            ok = ok && !s.Exists("TAV.OUT.NEW") && !s.Exists("REQUEST.TMP.NEW");
            if (!ok) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "pairs of " << kPairs << " whose output was not whole";
    }
}

TEST(ReliabilityTogether, TwoClimateSessionsStoringAtOnceBothKeepTheirCatalogueLine) {
    const std::string catalogue = "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM";
    // A long catalogue keeps each session's read and rewrite of it long enough to overlap.
    std::string longCatalogue;
    for (int i = 0; i < 40000; ++i)
        longCatalogue += "Z" + std::to_string(100000 + i) + ".CML     -\r\n";
    std::vector<std::unique_ptr<Scratch>> dirs;
    std::vector<Launch> launches;
    for (int p = 0; p < kPairs; ++p) {
        dirs.push_back(std::make_unique<Scratch>());
        dirs.back()->Write(catalogue, dirs.back()->Read(catalogue) + longCatalogue);
        launches.push_back({dirs.back().get(), "climate", ClimateSession("alpha", "Alpha site")});
        launches.push_back({dirs.back().get(), "climate", ClimateSession("bravo", "Bravo site")});
    }
    const std::string before = dirs.front()->Read(catalogue);
    const std::vector<Result> results = RunTogether(launches);
    int wrong = 0;
    for (int p = 0; p < kPairs; ++p) {
        const Scratch& s = *dirs[static_cast<std::size_t>(p)];
        bool ok = true;
        for (int k = 0; k < 2; ++k) {
            const Result& r = results[static_cast<std::size_t>(2 * p + k)];
            ok = ok && r.status == 0;
            EXPECT_EQ(r.status, 0) << "pair " << p << ": " << r.err;
        }
        const std::string cat = s.Read(catalogue);
        ok = ok && cat.find("ALPHA.CML       Alpha site\r\n") != std::string::npos &&
             cat.find("BRAVO.CML       Bravo site\r\n") != std::string::npos &&
             cat.size() == before.size() + 2 * 28;
        ok = ok && s.Exists("CLIMATES/MONTHS/ACTUAL/ALPHA.CML") &&
             s.Exists("CLIMATES/MONTHS/ACTUAL/BRAVO.CML");
        if (!ok) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "pairs of " << kPairs << " that lost a catalogue line or a file";
}

}  // namespace
}  // namespace tav::e2e
