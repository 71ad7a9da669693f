/*
 * Prints the report in fixed columns, using tab stops and number templates on a TextOut. The
 * context, phase data and analysis are read and not changed; the one result still worked out here
 * is the overall LR. printPhaseData ends its page with a form feed, so what follows it, either the
 * sequences or the list of unusable phases, starts on a new one.
 */
#include "phasetav/sequence_report.h"

#include "common/number_format.h"

namespace tav {

namespace {

// Stands under the phase lengths and under the LR tables, and is left out of both for climate kind
// 2.
const char* kRanOutLegend = "LGS 88+ = ran out of time periods";

// Periods count from 1 but the headings from 0: period 12 is element 11.
const std::string& heading(const ChainContext& ctx, int p) {
    return ctx.periodHeadings[p - 1];
}

// "  Phase  k        " before the twelve values of a phase data row.
void phaseRowLabel(TextOut& out, int k) {
    out.print("  Phase ").integer(k).print("       ");
}

// In place of a row's values when its line was not read.
void missingLine(TextOut& out, const PhaseRecord& r, const char* tag) {
    // readPhaseFile begins a record at its DU line, so without one the whole record is absent and
    // the note leaves the tag out.
    if (!r.hasDu)
        out.print("  (no phase record in PHASE.DAT)");
    else
        out.print("  (no ").print(tag).print(" line in PHASE.DAT)");
}

// The heading of the LR table; the first time the title line runs on into the column headings.
void tableHeading(TextOut& out, const ChainContext& ctx, bool titleEnded) {
    // The fixed part of the title is 49 characters and fills columns 27 to 75, which leaves room
    // for the phase number before column 84 when the line runs on.
    out.tab(27).print("Limitation rating sequences 0-9 (Critical phase =").num(ctx.criticalPhase);
    out.print(")");
    if (titleEnded) out.endLine();
    // "Overall" and "Critical" begin at columns 94 and 104, the tab stops that printSequences uses
    // for those values; move them together.
    out.tab(84).print("  LGS     Overall   Critical    Worst").endLine();
    out.tab(94).print("average    phase      phase").endLine();
    out.tab(95).print("(LR)      (LR)       (LR)").endLine();
    out.endLine();
    out.print(ctx.periodLabel).tab(22);
    for (int p = 1; p <= kPeriods; ++p) out.print(heading(ctx, p));
    out.endLine().endLine();
}

}  // namespace

void printReportHeading(TextOut& out, const ChainContext& ctx,
                        const std::vector<std::string>& runList, float totalSumdu) {
    out.endLine().endLine();
    out.print("                     OVERALL PREDICTION FOR A SEQUENCE OF ").num(ctx.phaseCount);
    out.print(" PHASES USING THE FILES BELOW").endLine();
    out.endLine().endLine();
    out.print("      ");
    // Soil and climate names begin at columns 15 and 29 of a run-list line, so these 12 characters
    // are the plant name alone.
    for (const std::string& line : runList) out.print(midText(line, 1, 12)).print("    ");
    out.endLine().endLine();
    out.print("      SUMDU for overall growth cycle =  ").num(totalSumdu).endLine();
    out.endLine().endLine().endLine();
}

void printPhaseData(TextOut& out, const ChainContext& ctx, const PhaseData& data) {
    const int n = data.phaseCount;
    out.endLine().print("Phase SUMDUs").endLine().endLine();
    for (int k = 1; k <= n; ++k) {
        out.print("  Ph ").integer(k).print(" = ");
        // A phase without a SUM line still holds sumdu 0, so the flag is what tells "none" from a
        // real 0.
        if (data.records[k].hasSum)
            out.num(data.records[k].sumdu);
        else
            out.print(" none ");
    }
    out.endLine().endLine();
    out.tab(47).print("Time periods").endLine().endLine();
    out.print(ctx.periodLabel).tab(21);
    for (int p = 1; p <= kPeriods; ++p) out.print(" ").print(heading(ctx, p));
    out.endLine().endLine();

    out.print("Phase lengths by starting period").endLine().endLine();
    for (int k = 1; k <= n; ++k) {
        const PhaseRecord& r = data.records[k];
        phaseRowLabel(out, k);
        if (!r.hasLgs) missingLine(out, r, "LGS");
        // The flag in the loop condition keeps the row empty after its note. A cell takes 6
        // columns in all three tables: here a blank, 4 for the number and the plus, below two
        // blanks and 4.
        for (int p = 1; r.hasLgs && p <= kPeriods; ++p)
            out.print(" ").print(formatTemplate("####", r.lgs[p])).print("+");
        out.endLine();
    }
    if (ctx.climateKind != 2.0f) out.tab(35).print(kRanOutLegend).endLine();

    out.endLine().print("DUs per period").endLine().endLine();
    for (int k = 1; k <= n; ++k) {
        const PhaseRecord& r = data.records[k];
        phaseRowLabel(out, k);
        if (!r.hasDu) missingLine(out, r, "DU");
        for (int p = 1; r.hasDu && p <= kPeriods; ++p)
            out.print("  ").print(formatTemplate("####", r.du[p]));
        out.endLine();
    }

    out.endLine().endLine().print("GLRs per period").endLine().endLine();
    for (int k = 1; k <= n; ++k) {
        const PhaseRecord& r = data.records[k];
        phaseRowLabel(out, k);
        if (!r.hasGlr) missingLine(out, r, "GLR");
        for (int p = 1; r.hasGlr && p <= kPeriods; ++p)
            out.print("  ").print(formatTemplate("####", r.glr[p]));
        out.endLine();
    }
    out.formFeedLine();
}

void printSequences(TextOut& out, const ChainContext& ctx, const PhaseData& data,
                    const SequenceAnalysis& a) {
    const bool monthlyAverage = ctx.climateKind == 2.0f;
    const bool hasCritical = ctx.criticalPhase != 0.0f;
    out.endLine();
    tableHeading(out, ctx, false);
    for (int s = 1; s <= kPeriods; ++s) {
        const SequenceResult& r = a.results[s];
        out.print("Starting in ").print(heading(ctx, s)).endLine().endLine();
        bool cut = false;
        for (int k = 1; k <= data.phaseCount; ++k) {
            out.print("   Phase ").integer(k).tab(19);
            for (int p = 1; p <= kPeriods; ++p) {
                const int16_t cell = a.grid[s][k][p];
                // The 5 blanks match the width of the template, so later periods stay in their
                // columns.
                out.print(cell == kNoValue ? std::string(5, ' ') : formatTemplate("#####", cell));
            }
            out.endLine();
            // ranOut belongs to the whole start, not to phase k, so the break comes after the row
            // of phase 1: the other phases and the results of this start are not printed.
            if (r.ranOut) {
                out.tab(87).print("88+").endLine();
                cut = true;
                break;
            }
        }
        if (!cut) {
            out.tab(84);
            // runStart adds 1000 when the plant dies, so 1004.5 is printed as 4.5 with a "!". A
            // surviving start cannot get there: 6 phases of at most 20 steps give 120 periods.
            if (r.lgs >= 1000)
                out.print(formatTemplate("####.#", double(r.lgs) - 1000.0)).print("!");
            else
                out.print(formatTemplate("####.#", r.lgs));
            // Rounded to the nearest whole number: an LR sum of 13 over 4 periods is 3.25 and
            // prints as 3.
            out.tab(94).print(formatTemplate("#####", overallLr(r)));
            // Without a critical phase the column stays blank; the tab to 114 keeps the worst LR
            // in its place.
            if (hasCritical) out.tab(104).print(formatTemplate("#####", r.criticalLr));
            out.tab(114).print(formatTemplate("#####", r.worstLr)).endLine();
            out.endLine();
        }
        if ((s == 6 || s == 12) && !monthlyAverage)
            out.endLine().tab(87).print(kRanOutLegend).endLine();
        // A start that was cut has not printed the blank line that closes a full one, so its
        // spacing is added here. Start 6 ends the page and repeats the heading, and start 12 needs
        // neither, because reportPhaseSequence sends the last form feed.
        if (s != 6 && s != 12 && r.ranOut) {
            out.endLine().endLine();
        } else if (s == 6) {
            out.formFeedLine().endLine();
            tableHeading(out, ctx, true);
        }
    }
}

void printUnusablePhases(TextOut& out, const PhaseData& data) {
    out.endLine();
    out.print("No limitation rating sequences: the phases cannot be laid end to end, because")
        .endLine();
    for (int k = 1; k <= data.phaseCount; ++k) {
        // The same test that led reportPhaseSequence here, so at least one phase is listed.
        PhaseProblem p = phaseProblem(data.records[k]);
        if (p == PhaseProblem::None) continue;
        out.print("   Phase " + std::to_string(k) + ": ").print(problemText(p)).endLine();
    }
}

}  // namespace tav
