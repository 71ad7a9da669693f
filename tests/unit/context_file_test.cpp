/*
 * Checks that a context written by FormatContext as name=value lines is read back by ParseContext
 * with the same values, and which hand-written texts are accepted or refused. Slots left out of
 * the text keep their defaults.
 */
#include "formats/context_file.h"

#include <gtest/gtest.h>

#include "common/errors.h"

namespace tav {
namespace {

TEST(ChainContext, RoundTripsEverySlot) {
    ChainContext c;
    c.climateKind = 3;
    c.criticalPhase = 2;
    c.climateDataKind = "ACTUAL";
    c.outputToFile = " ";
    c.phaseReturn = 999;
    c.permanentOutputFile = "BATCH.OUT";
    c.batchFlag = "Y";
    c.periodDirectory = "TENDAYS";
    c.periodLabel = "Tenday period";
    c.phaseCount = 0.5f;
    c.reportMode = "LASTLINES";
    c.reportFile = "TAV.OUT";
    c.plantDirectory = "PLANTS/GENERAL/";
    c.daysPerPeriod = 10;
    c.NewPeriodHeadings();
    c.periodHeadings[0] = "  Jan";
    c.periodHeadings[11] = "a\"b\\c";
    std::string text = FormatContext(c);
    ChainContext d = ParseContext(text, "test");
    // Equal texts show that no written value changed on the way; the checks below look directly at
    // a lone blank, an escaped quote and backslash, and a fraction.
    EXPECT_EQ(FormatContext(d), text);
    EXPECT_EQ(d.outputToFile, " ");
    EXPECT_EQ(d.periodHeadings[11], "a\"b\\c");
    EXPECT_EQ(d.phaseCount, 0.5f);
}

TEST(ChainContext, FreshContextAndHandWrittenFiles) {
    ChainContext fresh = ParseContext("", "empty");
    EXPECT_EQ(fresh.climateKind, 0);
    EXPECT_FALSE(fresh.hasPeriodHeadings);
    // "periodHeadings=none" has 19 characters and its line end makes 20, so it must be the last
    // line.
    EXPECT_EQ(FormatContext(ChainContext()).find("periodHeadings=none"),
              FormatContext(ChainContext()).size() - 20);

    ChainContext c =
        ParseContext("# written by a script\r\nbatchFlag=\"Y\"\r\nclimateKind=2\r\n", "script");
    EXPECT_EQ(c.batchFlag, "Y");
    EXPECT_EQ(c.climateKind, 2);
    EXPECT_EQ(c.reportMode, "");
    // A line without "=" and a line with an unknown name are both fatal.
    EXPECT_THROW(ParseContext("nonsense\n", "bad"), FatalError);
    EXPECT_THROW(ParseContext("colour=\"red\"\n", "bad"), FatalError);
}

}  // namespace
}  // namespace tav
