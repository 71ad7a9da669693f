/*
 * Lays out the prediction page from ratings the engine has already worked out. WriteLrCalendar,
 * WriteGlrs and WriteOutcome each add the next part of the page to run.report, so they have to be
 * called in that order. They share one heading row and one column rule, 8p + 20 for period p,
 * which keeps most figures under their headings. The number of lines matters as well as the
 * columns, because ExtractLastLines finds the end of this page by counting.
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
void PeriodHeadingRow(TextOut& r, const ChainContext& c) {
    r.Tab(4).Print(MidText(c.periodLabel, 1, 24));
    // Periods count from 1 but the headings array from 0, hence p - 1. The columns run from 28 for
    // p = 1 to 116 for p = 12.
    for (int p = 1; p <= 12; ++p)
        r.Tab(8 * p + 20).Print(MidText(c.periodHeadings[static_cast<std::size_t>(p - 1)], 1, 8));
    r.EndLine();
}

void Rule(TextOut& r) {
    r.Print(std::string(120, '-')).EndLine();
}

// A factor row of the LR calendar; the line stays open.
void FactorRow(const EngineState& e, TextOut& r, int f) {
    r.Tab(4).Print(e.factorNames[f]);
    for (int p = 1; p <= 12; ++p) PrintLrCell(e, r, f, p);
}

}  // namespace

void PrintLrCell(const EngineState& e, TextOut& report, int f, int p) {
    report.Tab(8 * p + 20);
    const int lr = e.L[f][p];
    // The blank before the dot puts it in column 8p + 21, so 29 for period 1, the same column as
    // the dots of a bypassed quality row.
    if (lr == 0)
        report.Print(" .");
    else
        report.Integer(lr);
}

void WriteLrCalendar(const EngineState& e, const RunContext& run, bool qualityStop) {
    TextOut& r = run.report;
    const ChainContext& c = run.context;
    r.Print("THE PREDICTION ").EndLine();
    r.EndLine();
    r.Tab(4).Print("PLANT file: ").Print(run.plantName);
    r.Tab(46).Print("SOIL file: ").Print(run.soilName);
    r.Tab(86).Print("CLIMATE file: ").Print(run.climateName).EndLine();
    r.EndLine();
    r.Tab(38).Print("Calendar of limitation ratings (LRs 0-9, . = 0)").EndLine();
    r.EndLine();
    r.Tab(5).Print(kLegend).EndLine();
    r.EndLine();
    PeriodHeadingRow(r, c);
    r.EndLine();
    Rule(r);

    // The rows follow the order of the page and not the factor numbers. A line end added or
    // removed anywhere in this calendar shifts the 28 lines that ExtractLastLines skips.
    FactorRow(e, r, 12);
    FactorRow(e, r, 18);
    r.EndLine();
    Rule(r);

    // Row 1 of L is printed here under a fixed label instead of its entry in factorNames.
    r.Tab(4).Print("SOILGLR");
    for (int p = 1; p <= 12; ++p) PrintLrCell(e, r, 1, p);
    r.EndLine().EndLine();

    FactorRow(e, r, 14);
    r.EndLine().EndLine();
    for (int f : {15, 16, 17}) {
        FactorRow(e, r, f);
        r.EndLine();
    }
    FactorRow(e, r, 24);
    r.EndLine().EndLine();
    for (int f : {19, 20, 21, 22}) {
        FactorRow(e, r, f);
        r.EndLine();
    }
    Rule(r);

    FactorRow(e, r, 13);
    r.EndLine();

    // The mapped number decides the row, not e.qf itself: 0 gives dots in all twelve periods, any
    // other value appears in the label and the ratings come from row 23 of L.
    const int qf = ServedQualityFactor(e.qf);
    if (qf == 0) {
        r.Tab(4).Print("Quality bypassed");
        for (int p = 1; p <= 12; ++p) r.Tab(8 * p + 21).Print(".");
    } else {
        r.Tab(4).Print("Quality (Reln ").Integer(qf).Print(")");
        // The label's line is still open when the stop text starts, and the closing line end and
        // rule are left out. In a phase sequence WriteSoilStop prints nothing, so the label is
        // then the last text of the calendar.
        if (qualityStop) {
            WriteSoilStop(run, SoilOutcome::TextureTooHard);
            return;
        }
        for (int p = 1; p <= 12; ++p) PrintLrCell(e, r, 23, p);
    }
    r.EndLine();
    Rule(r);
}

void WriteGlrs(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    r.EndLine().EndLine();
    r.Tab(32)
        .Print(
            "Calendar of Greatest Limitation Ratings (GLRs) by time period (SOILGLR down to Wind)")
        .EndLine();
    r.EndLine();
    PeriodHeadingRow(r, run.context);
    r.Tab(4).Print("GLRs");
    // The greatest ratings come ready from e.glr; nothing is compared or combined here.
    for (int p = 1; p <= 12; ++p) r.Tab(8 * p + 20).Integer(e.glr[p]);
    r.EndLine().EndLine();
}

void WriteOutcome(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    // A perennial returns before e.lgs and e.ovlr are read, so only the notice and a blank line
    // are written.
    if (e.sumdu == 9999) {
        r.Print(
             "      Plant treated as perennial without growth phases.   Analysis has ceased "
             "here.")
            .EndLine();
        r.EndLine();
        return;
    }
    r.Tab(30)
        .Print(
            "Length of Growing Season (LGS) for each starting period and OVerall LR for each "
            "season (OVLR)")
        .EndLine();
    r.Tab(6).EndLine();
    PeriodHeadingRow(r, run.context);
    r.EndLine();
    // The values follow the label at once: the first field takes columns 24 to 31.
    r.Tab(4).Print("LGS (no. of periods)");
    // Each field is eight wide and no Tab is used, so season s ends in column 8s + 23: 31 for the
    // first, 119 for the twelfth. Changing the label's length would move the whole row.
    for (int s = 1; s <= 12; ++s) r.Print(FormatTemplate("######.#", e.lgs[s]));
    r.EndLine().EndLine();
    r.Tab(4).Print("OVLR");
    for (int s = 1; s <= 12; ++s) r.Tab(8 * s + 20).Integer(e.ovlr[s]);
    r.EndLine();
    r.Tab(35)
        .Print("For LGSs:  88+ = ran out of time-periods     99 = death before reaching SUMDU")
        .EndLine();
    r.EndLine();
}

}  // namespace tav
