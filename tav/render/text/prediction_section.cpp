/*
 * Writes the prediction page in three parts that must follow each other: the LR calendar, the
 * greatest ratings and the growing seasons. Each part reads results already in the engine state.
 * The page's line count is a contract with ExtractLastLines, which finds the closing part by
 * counting from the title, so a line added or removed here must be matched there.
 */
#include "tav/render/text/prediction_section.h"

#include <string>

#include "common/number_format.h"
#include "tav/render/text/soil_section.h"

namespace tav {

namespace {

constexpr const char* kLegend =
    "(Relation of LRs to performance:   0 - 2 = high     3 - 4 = mod.     5 - 6 = low     7 - 8 = "
    "nil     9 = rapid death)";

// The period heading row. The label is held within columns 4 to 27 and each heading within its
// 8 columns, so that the row stays one line whatever the context holds: the last-lines extract
// counts the lines of this page.
void periodHeadingRow(TextOut& r, const ChainContext& c) {
    r.tab(4).print(midText(c.periodLabel, 1, 24));
    for (int p = 1; p <= 12; ++p)
        r.tab(8 * p + 20).print(midText(c.periodHeadings[static_cast<std::size_t>(p - 1)], 1, 8));
    r.endLine();
}

void rule(TextOut& r) {
    r.print(std::string(120, '-')).endLine();
}

// A factor row of the LR calendar; the line stays open.
void factorRow(const EngineState& e, TextOut& r, int f) {
    r.tab(4).print(e.factorNames[f]);
    for (int p = 1; p <= 12; ++p) PrintLrCell(e, r, f, p);
}

}  // namespace

// The blank before the point puts it at column 8p + 21, where the "Quality bypassed" row also
// prints its points.
void PrintLrCell(const EngineState& e, TextOut& report, int f, int p) {
    report.tab(8 * p + 20);
    const int lr = e.L[f][p];
    if (lr == 0)
        report.print(" .");
    else
        report.integer(lr);
}

void WriteLrCalendar(const EngineState& e, const RunContext& run, bool qualityStop) {
    TextOut& r = run.report;
    const ChainContext& c = run.context;
    r.print("THE PREDICTION ").endLine();
    r.endLine();
    r.tab(4).print("PLANT file: ").print(run.plantName);
    r.tab(46).print("SOIL file: ").print(run.soilName);
    r.tab(86).print("CLIMATE file: ").print(run.climateName).endLine();
    r.endLine();
    r.tab(38).print("Calendar of limitation ratings (LRs 0-9, . = 0)").endLine();
    r.endLine();
    r.tab(5).print(kLegend).endLine();
    r.endLine();
    periodHeadingRow(r, c);
    r.endLine();
    rule(r);

    // Row 12 is left open and row 18 starts with a tab back to column 4. The line count of the
    // extract holds when the two stand on separate lines.
    factorRow(e, r, 12);
    factorRow(e, r, 18);
    r.endLine();
    rule(r);

    // This row has a label of its own and takes its cells from row 1 of L, not from e.soilGlr.
    r.tab(4).print("SOILGLR");
    for (int p = 1; p <= 12; ++p) PrintLrCell(e, r, 1, p);
    r.endLine().endLine();

    factorRow(e, r, 14);
    r.endLine().endLine();
    for (int f : {15, 16, 17}) {
        factorRow(e, r, f);
        r.endLine();
    }
    // The rows follow the layout of the page and not the factor numbers: 24 stands between 17 and
    // 19.
    factorRow(e, r, 24);
    r.endLine().endLine();
    for (int f : {19, 20, 21, 22}) {
        factorRow(e, r, f);
        r.endLine();
    }
    rule(r);

    factorRow(e, r, 13);
    r.endLine();

    const int qf = servedQualityFactor(e.qf);
    if (qf == 0) {
        r.tab(4).print("Quality bypassed");
        for (int p = 1; p <= 12; ++p) r.tab(8 * p + 21).print(".");
    } else {
        r.tab(4).print("Quality (Reln ").integer(qf).print(")");
        // The stop text follows the label on a line still open, and the return leaves out the
        // cells and the closing rule. In a phase sequence WriteSoilStop writes nothing, so the
        // label is then the last text of the page.
        if (qualityStop) {
            WriteSoilStop(run, SoilOutcome::TextureTooHard);
            return;
        }
        // The quality ratings are held in row 23 whichever factor was chosen; qf appears just in
        // the label.
        for (int p = 1; p <= 12; ++p) PrintLrCell(e, r, 23, p);
    }
    r.endLine();
    rule(r);
}

void WriteGlrs(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    // The calendar's closing rule has ended its line, so these two line ends give two blank lines.
    // The extract skips the first and starts its copy at the second.
    r.endLine().endLine();
    r.tab(32)
        .print(
            "Calendar of Greatest Limitation Ratings (GLRs) by time period (SOILGLR down to Wind)")
        .endLine();
    r.endLine();
    periodHeadingRow(r, run.context);
    r.tab(4).print("GLRs");
    // A rating of 0 prints as a number here, not as the point used in the calendar above.
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).integer(e.glr[p]);
    r.endLine().endLine();
}

void WriteOutcome(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    // A perennial has no seasons to list, so lgs and ovlr are not read.
    if (e.sumdu == 9999) {
        r.print(
             "      Plant treated as perennial without growth phases.   Analysis has ceased "
             "here.")
            .endLine();
        r.endLine();
        return;
    }
    r.tab(30)
        .print(
            "Length of Growing Season (LGS) for each starting period and OVerall LR for each "
            "season (OVLR)")
        .endLine();
    r.tab(6).endLine();
    periodHeadingRow(r, run.context);
    r.endLine();
    // The values follow the label at once: the first field takes columns 24 to 31.
    r.tab(4).print("LGS (no. of periods)");
    // The label ends at column 23, so a field of 8 for each starting period s ends at column 8s +
    // 23: 31 for the first, 39 for the second.
    for (int s = 1; s <= 12; ++s) r.print(formatTemplate("######.#", e.lgs[s]));
    r.endLine().endLine();
    r.tab(4).print("OVLR");
    for (int s = 1; s <= 12; ++s) r.tab(8 * s + 20).integer(e.ovlr[s]);
    r.endLine();
    r.tab(35)
        .print("For LGSs:  88+ = ran out of time-periods     99 = death before reaching SUMDU")
        .endLine();
    r.endLine();
}

}  // namespace tav
