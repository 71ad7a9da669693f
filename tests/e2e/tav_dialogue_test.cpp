// TAV's standalone dialogue: the screens from a fresh start, the listings, the options menu and
// the hand-over to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

const char* kFixture = "tests/fixtures/tav";

bool StartsWith(const std::vector<std::string>& screen, const std::string& text) {
    return !screen.empty() && screen[0].rfind(text, 0) == 0;
}

bool Contains(const std::vector<std::string>& screen, const std::string& text) {
    return std::any_of(screen.begin(), screen.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

TEST(TavDialogue, FreshStartThroughTheListingsToTheOptionsMenu) {
    Scratch s({kFixture});
    // Output destination 3 (asked again), printer; plant type 3 (asked again), general, the first
    // plant; the first soil; climate type 7 (asked again), monthly actual; quit the climate
    // listing; options 9 and 2.5 (asked again), 6 ends TAV.
    Result r = s.Execute(
        "tav", Lines({"3", "1", "", "3", "1", "1", "1", "7", "1", "999", "9", "2.5", "6"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CompareGolden(r.out, "tav/fresh_start_to_options.txt"), "");
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
    EXPECT_FALSE(s.Exists("CHAIN.CTX"));
    EXPECT_FALSE(s.Exists("TAV.OUT"));
}

TEST(TavDialogue, QuittingThePlantListingGoesToOptionsAndOptionOneGoesOnWithTheSoil) {
    Scratch s({kFixture});
    Result r = s.Execute("tav", Lines({"1", "", "1", "999", "1", "1", "2", "999", "6"}));
    EXPECT_EQ(r.status, 0) << r.err;
    auto sc = Screens(r.out);
    // The options menu after the quit shows no current files.
    auto firstOptions = std::find_if(sc.begin(), sc.end(), [](const auto& screen) {
        return Contains(screen, "   The options now are :");
    });
    ASSERT_NE(firstOptions, sc.end());
    EXPECT_FALSE(Contains(*firstOptions, "Current PLANT file is:"));
    // Option 1 and a plant: the first pass goes on with the soil listing.
    EXPECT_TRUE(std::any_of(sc.begin(), sc.end(), [](const auto& screen) {
        return StartsWith(screen, " Now listing the SOIL files accessible:");
    }));
    EXPECT_FALSE(std::any_of(sc.begin(), sc.end(), [](const auto& screen) {
        return Contains(screen, "Type of climate file wanted:");
    }));
}

TEST(TavDialogue, ExitToTheMainMenuCarriesTheContext) {
    Scratch s({kFixture});
    // File output: the file-name dialogue refuses 3, a name of 9 characters and a path, then takes
    // "run1"; a phasic plant, the first soil, ten-day actual climate (an empty listing, quit:
    // no climate file of that kind, so the climate slots keep their values); option 5; the main
    // menu's exit.
    Result r = s.Execute("tav", Lines({"2", "3", "1", "averylong", "../up", "run1", "2", "1", "1",
                                       "3", "999", "5", "5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    auto sc = Screens(r.out);
    EXPECT_EQ(std::count_if(sc.begin(), sc.end(),
                            [](const auto& screen) {
                                return Contains(screen, "(no extension, 8 chars max.):");
                            }),
              6);  // three names, each shown waiting and answered
    EXPECT_TRUE(Contains(sc.back(), "(5) Exit"));

    ChainContext c = LoadContextFile(s.Path("CHAIN.CTX"));
    EXPECT_EQ(c.outputToFile, "y");
    EXPECT_EQ(c.reportFile, "RUN1.OUT");
    EXPECT_EQ(c.plantDirectory, "PLANTS/PHASIC/TEMPDAY/");
    EXPECT_EQ(c.climateKind, 0);
    EXPECT_EQ(c.climateDataKind, "");
    EXPECT_EQ(c.periodDirectory, "");
    EXPECT_EQ(c.periodLabel, "");
    EXPECT_EQ(c.daysPerPeriod, 0);
    EXPECT_EQ(c.reportMode, "START");
    EXPECT_EQ(c.phaseReturn, 0);
    EXPECT_EQ(c.phaseCount, 0);
    EXPECT_TRUE(c.hasPeriodHeadings);
    EXPECT_FALSE(s.Exists("RUN1.OUT"));
}

TEST(TavDialogue, RunBeforeAllFilesAreChosenAsksForThemFirst) {
    Scratch s({kFixture});
    // Printer output; quit the plant listing at once; option 4 (no files yet); then option 1 and
    // the first plant: the dialogue goes on with the soil listing, which is quit too; exit.
    Result r = s.Execute("tav", Lines({"1", "", "1", "999", "4", "1", "1", "1", "999", "6"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    auto sc = Screens(r.out);
    EXPECT_TRUE(std::any_of(sc.begin(), sc.end(), [](const auto& screen) {
        return Contains(screen, "     Choose a PLANT, a SOIL and a CLIMATE file first!");
    }));
    EXPECT_TRUE(std::any_of(sc.begin(), sc.end(), [](const auto& screen) {
        return Contains(screen, " Now listing the SOIL files accessible:");
    }));
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
}

}  // namespace
}  // namespace tav::e2e
