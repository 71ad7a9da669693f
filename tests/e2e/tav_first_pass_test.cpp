// TAV's standalone dialogue never starts a run without a plant, a soil and a climate file, and a
// type menu left without a file changes nothing: every road ends in a report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(TavFirstPass, AQuittedListingIsAskedForAgainBeforeTheFirstRun) {
    const struct {
        const char* what;
        std::vector<std::string> answers;
        const char* soil;
        const char* climate;
    } cases[] = {
        {"soil listing quitted, then the climate first",
         {"1", "", "1", "2", "999", "3", "2", "1", "1", "Kim", "6"},
         "DEEPLOAM.SOL",
         "DESMOINE.CMV"},
        {"plant listing quitted, climate then soil, then the plant comes",
         {"1", "", "1", "999", "3", "1", "4", "1", "2", "6", "Kim", "6"},
         "SAND.SOL",
         "OXFORD.CML"},
        {"plant listing quitted, option 4 refused, soil, then plant and climate",
         {"1", "", "1", "999", "4", "2", "6", "1", "7", "5", "3", "Kim", "6"},
         "SAND.SOL",
         "NIAMEY.CWL"},
        {"climate listing quitted, then another kind",
         {"1", "", "1", "2", "1", "3", "999", "3", "4", "4", "", "6"},
         "DEEPLOAM.SOL",
         "OXFORD.CTV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        Result r = s.Execute("tav", Lines(c.answers));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        const std::string printed = s.Read("LPT1.PRN");
        EXPECT_EQ(Count(printed, "PROGRAM: TAV"), 1u);
        EXPECT_EQ(Count(printed, "THE PREDICTION "), 1u);
        EXPECT_NE(printed.find(std::string("Data-file:   ") + " " + c.soil), std::string::npos)
            << c.soil;
        EXPECT_NE(printed.find(std::string("Data-file:    ") + c.climate), std::string::npos)
            << c.climate;
    }
}

TEST(TavFirstPass, ATypeMenuLeftWithoutAFileKeepsTheCurrentFiles) {
    Scratch s({"tests/fixtures/tav"});
    // The first run (WHEAT, LOAM, SITE1); option 1, phasic, quit, option 4 (the general WHEAT.PLT
    // runs again); option 3, ten-day actual (an empty listing), quit, option 4 (SITE1.CML runs
    // again); 6 ends TAV.
    Result r = s.Execute("tav", Lines({"1", "", "1", "1", "1", "1", "1", "Kim", "1", "2", "999",
                                       "4", "3", "3", "999", "4", "6"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_EQ(Count(printed, "THE PREDICTION "), 3u);
    EXPECT_EQ(Count(printed, "Data-file:    SITE1.CML"), 3u);
    EXPECT_NE(r.out.find("Current PLANT file is:   WHEAT.PLT"), std::string::npos);
}

}  // namespace
}  // namespace tav::e2e
