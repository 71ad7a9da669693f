/*
 * Checks the one-line notices about where output went, which must fit a given row width by cutting
 * a long destination name at its front.
 */
#include <gtest/gtest.h>

#include <string>

#include "tav/console/report_notice.h"

namespace tav {
namespace {

TEST(ReportNotice, TextsFitTheirRowAndKeepTheEndOfALongName) {
    const std::string longPrinter =
        "the printer, /var/spool/printers/office-second-floor/queue.prn";
    // "Last report went to " takes 20 of the 59 columns, leaving 39 for the name: three dots and
    // its last 36 characters. For the batch notice 74 - 47 leaves 27, so three dots and 24
    // characters. A width of 3 has no room for dots and keeps only the end.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {RunNotice("the printer, LPT1.PRN", 59), "Last report went to the printer, LPT1.PRN"},
        {RunNotice("RUN1.OUT", 59), "Last report went to RUN1.OUT"},
        {RunNotice(longPrinter, 59), "Last report went to ...inters/office-second-floor/queue.prn"},
        {BatchNotice(1, "BATCH1.OUT", 74), "Batch finished: 1 run; the output went to BATCH1.OUT"},
        {BatchNotice(0, "the printer, |lpr", 74),
         "Batch finished: 0 runs; the output went to the printer, |lpr"},
        {BatchNotice(27000, longPrinter, 74),
         "Batch finished: 27000 runs; the output went to ...e-second-floor/queue.prn"},
        {FitFromEnd("abcdef", 3), "def"},
        {FitFromEnd("abcdef", 6), "abcdef"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
    // A cut name fills its row exactly.
    EXPECT_EQ(RunNotice(longPrinter, 59).size(), 59u);
    EXPECT_EQ(BatchNotice(27000, longPrinter, 74).size(), 74u);
}

}  // namespace
}  // namespace tav
