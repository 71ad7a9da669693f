/*
 * Checks how typed output names are accepted or refused, which start values a context receives,
 * and how the menus turn answers into settings. The menu tests queue their answers in a test
 * console, and successive menu calls draw on that one queue, so the order of calls decides which
 * menu gets which answer. Choices land in a `ChainContext` and, for the plant and climate menus,
 * also in a `MultitavState`. Options that leave the menu do so by throwing, so those tests catch
 * the exception and inspect it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/chain_context.h"
#include "common/errors.h"
#include "multitav/menus.h"
#include "tests/support/test_console.h"

namespace tav {
namespace {

// Blanks around the name are dropped before its length is judged: "  12345678 " is accepted though
// more than eight characters were typed, while "123456789" is refused. The reserved name is
// matched whole and in any case, so "TaV" fails but "tavx" passes.
TEST(MultitavOutputFileName, TypedNamesAndWhatIsStored) {
    struct Case {
        std::string typed;
        std::optional<std::string> stored;
    };
    const std::vector<Case> cases = {
        {"batch1", "BATCH1.OUT"},
        {"Run-9_x", "RUN-9_X.OUT"},
        {"12345678", "12345678.OUT"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {" batch1 ", "BATCH1.OUT"},
        {"  12345678 ", "12345678.OUT"},
        {"123456789", std::nullopt},
        {"a/b", std::nullopt},
        {"a\\b", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"tav", std::nullopt},
        {"TaV", std::nullopt},
        {"tavx", "TAVX.OUT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutputFileName(c.typed), c.stored) << c.typed;
        // The two functions must agree: a problem text is empty exactly when a name is stored.
        EXPECT_EQ(OutputFileNameProblem(c.typed).empty(), c.stored.has_value()) << c.typed;
    }
}

// The texts are compared word for word. " tav" shows that the reserved name is recognised after
// trimming, and four blanks count as no name at all.
TEST(MultitavOutputFileName, ARefusedNameIsToldWhy) {
    const struct {
        const char* typed;
        const char* problem;
    } cases[] = {
        {"", "Please type a name."},
        {"    ", "Please type a name."},
        {"toolongname", "That name is longer than 8 characters."},
        {"a/b", "A plain name please: no path, no \".\" or \"..\", no control characters."},
        {"..", "A plain name please: no path, no \".\" or \"..\", no control characters."},
        {" tav", "TAV.OUT is the work file of every run: please choose another name."},
    };
    for (const auto& c : cases) EXPECT_EQ(OutputFileNameProblem(c.typed), c.problem) << c.typed;
}

TEST(MultitavStartValues, PlaceholdersAndBatchFlag) {
    ChainContext c;
    // Filled beforehand so that both effects show: `outputToFile` must lose its "y", while the
    // other three must survive the call.
    c.permanentOutputFile = "OLD.OUT";
    c.plantDirectory = "PLANTS/GENERAL/";
    c.reportFile = "TAV.OUT";
    c.outputToFile = "y";
    SetStartValues(c);
    EXPECT_EQ(c.climateKind, 0);
    EXPECT_EQ(c.criticalPhase, 0);
    EXPECT_EQ(c.climateDataKind, "XXXX");
    EXPECT_EQ(c.outputToFile, " ");
    EXPECT_EQ(c.phaseReturn, 999);
    EXPECT_EQ(c.batchFlag, "Y");
    EXPECT_EQ(c.periodDirectory, "XXXX");
    EXPECT_EQ(c.periodLabel, "XXXX");
    EXPECT_EQ(c.phaseCount, 0);
    EXPECT_EQ(c.reportMode, "XXXX");
    EXPECT_EQ(c.daysPerPeriod, 9999);
    // Slots that the start leaves alone.
    EXPECT_EQ(c.permanentOutputFile, "OLD.OUT");
    EXPECT_EQ(c.plantDirectory, "PLANTS/GENERAL/");
    EXPECT_EQ(c.reportFile, "TAV.OUT");
}

// Answers that are not whole numbers or lie out of range are asked again, at every menu.
TEST(MultitavMenus, OnlyWholeAnswersInRangeAreTaken) {
    // The options menu refuses "0", "6", "2.5" and "-1" and takes "2"; the plant menu refuses "3"
    // and "1.5" and takes "2"; the climate menu refuses "7" and "0.5" and takes "4". A menu that
    // took one answer too many or too few would shift all that follow.
    testing::TestConsole t({"0", "6", "2.5", "-1", "2", "3", "1.5", "2", "7", "0.5", "4"});
    Console& screen = t.screen;
    ChainContext c;
    MultitavState st;
    OptionsMenu(screen, c);
    EXPECT_EQ(c.reportMode, "PREDICN");
    PlantTypeMenu(screen, c, st);
    EXPECT_EQ(st.plantType, 2);
    EXPECT_EQ(st.plantCatalogue, "PLANTS/PHASIC/TEMPDAY/PTEMPDAY.NAM");
    EXPECT_EQ(c.plantDirectory, "PLANTS/PHASIC/TEMPDAY/");
    ClimateKindMenu(screen, c, st);
    EXPECT_EQ(c.climateKind, 4);
    EXPECT_EQ(c.climateDataKind, "AVERAGE");
    EXPECT_EQ(c.periodDirectory, "TENDAYS");
    EXPECT_EQ(c.periodLabel, "Tenday period");
    EXPECT_EQ(c.daysPerPeriod, 10);
    EXPECT_EQ(st.climateCatalogue, "CLIMATES/TENDAYS/AVERAGE/TVCLIMES.NAM");
}

TEST(MultitavMenus, OptionsFourAndFiveLeave) {
    // One answer for each call below. Returning normally is the failure here, hence the
    // `ADD_FAILURE` after each call.
    testing::TestConsole t({"4", "5"});
    Console& screen = t.screen;
    ChainContext c;
    try {
        OptionsMenu(screen, c);
        ADD_FAILURE() << "option 4 returned";
    } catch (const ChainTo& to) {
        EXPECT_EQ(to.program, "TORVADEX");
        EXPECT_FALSE(to.fresh);
    }
    try {
        OptionsMenu(screen, c);
        ADD_FAILURE() << "option 5 returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 0);
    }
}

}  // namespace
}  // namespace tav
