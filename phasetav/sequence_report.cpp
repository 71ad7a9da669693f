/*
 * Turns the phase data and the sequencing results into printed text, writing it all through a
 * TextOut and changing none of its input. The phase data become rows of twelve values under one
 * shared line of period headings. The sequence table walks the starts 1 to 12, printing each
 * start's grid rows and, unless its climate data ran out, its result columns. ResetAnalysis and
 * AnalyseSequence must have filled the analysis first, since the grid has no default values.
 */
#include "phasetav/sequence_report.h"

#include "common/number_format.h"

namespace tav {

namespace {

const char* kRanOutLegend = "LGS 88+ = ran out of time periods";

const std::string& Heading(const ChainContext& ctx, int p) {
    return ctx.periodHeadings[p - 1];
}

// "  Phase  k        " before the twelve values of a phase data row.
void PhaseRowLabel(TextOut& out, int k) {
    out.Print("  Phase ").Integer(k).Print("       ");
}

// In place of a row's values when its line was not read.
void MissingLine(TextOut& out, const PhaseRecord& r, const char* tag) {
    // The DU line stands for the whole record: without it the note speaks of a missing phase
    // record whichever row is being printed, and the tag appears only when DU was read.
    if (!r.hasDu)
        out.Print("  (no phase record in PHASE.DAT)");
    else
        out.Print("  (no ").Print(tag).Print(" line in PHASE.DAT)");
}

// The heading of the LR table; the first time the title line runs on into the column headings.
void TableHeading(TextOut& out, const ChainContext& ctx, bool titleEnded) {
    out.Tab(27).Print("Limitation rating sequences 0-9 (Critical phase =").Num(ctx.criticalPhase);
    out.Print(")");
    if (titleEnded) out.EndLine();
    out.Tab(84).Print("  LGS     Overall   Critical    Worst").EndLine();
    out.Tab(94).Print("average    phase      phase").EndLine();
    out.Tab(95).Print("(LR)      (LR)       (LR)").EndLine();
    out.EndLine();
    out.Print(ctx.periodLabel).Tab(22);
    for (int p = 1; p <= kPeriods; ++p) out.Print(Heading(ctx, p));
    out.EndLine().EndLine();
}

}  // namespace

void PrintReportHeading(TextOut& out, const ChainContext& ctx,
                        const std::vector<std::string>& runList, float totalSumdu) {
    out.EndLine().EndLine();
    out.Print("                     OVERALL PREDICTION FOR A SEQUENCE OF ").Num(ctx.phaseCount);
    out.Print(" PHASES USING THE FILES BELOW").EndLine();
    out.EndLine().EndLine();
    out.Print("      ");
    for (const std::string& line : runList) out.Print(MidText(line, 1, 12)).Print("    ");
    out.EndLine().EndLine();
    out.Print("      SUMDU for overall growth cycle =  ").Num(totalSumdu).EndLine();
    out.EndLine().EndLine().EndLine();
}

void PrintPhaseData(TextOut& out, const ChainContext& ctx, const PhaseData& data) {
    const int n = data.phaseCount;
    out.EndLine().Print("Phase SUMDUs").EndLine().EndLine();
    for (int k = 1; k <= n; ++k) {
        out.Print("  Ph ").Integer(k).Print(" = ");
        if (data.records[k].hasSum)
            out.Num(data.records[k].sumdu);
        else
            out.Print(" none ");
    }
    out.EndLine().EndLine();
    out.Tab(47).Print("Time periods").EndLine().EndLine();
    out.Print(ctx.periodLabel).Tab(21);
    // These headings serve all three tables below. Each value there takes six places, a space,
    // four digits and a plus for the lengths, two spaces and four digits for DUs and GLRs, so the
    // columns line up.
    for (int p = 1; p <= kPeriods; ++p) out.Print(" ").Print(Heading(ctx, p));
    out.EndLine().EndLine();

    out.Print("Phase lengths by starting period").EndLine().EndLine();
    for (int k = 1; k <= n; ++k) {
        const PhaseRecord& r = data.records[k];
        PhaseRowLabel(out, k);
        if (!r.hasLgs) MissingLine(out, r, "LGS");
        // Testing the flag in the loop condition leaves out the values after a missing-line note,
        // while the row still gets its line end.
        for (int p = 1; r.hasLgs && p <= kPeriods; ++p)
            out.Print(" ").Print(FormatTemplate("####", r.lgs[p])).Print("+");
        out.EndLine();
    }
    if (ctx.climateKind != 2.0f) out.Tab(35).Print(kRanOutLegend).EndLine();

    out.EndLine().Print("DUs per period").EndLine().EndLine();
    for (int k = 1; k <= n; ++k) {
        const PhaseRecord& r = data.records[k];
        PhaseRowLabel(out, k);
        if (!r.hasDu) MissingLine(out, r, "DU");
        for (int p = 1; r.hasDu && p <= kPeriods; ++p)
            out.Print("  ").Print(FormatTemplate("####", r.du[p]));
        out.EndLine();
    }

    out.EndLine().EndLine().Print("GLRs per period").EndLine().EndLine();
    for (int k = 1; k <= n; ++k) {
        const PhaseRecord& r = data.records[k];
        PhaseRowLabel(out, k);
        if (!r.hasGlr) MissingLine(out, r, "GLR");
        for (int p = 1; r.hasGlr && p <= kPeriods; ++p)
            out.Print("  ").Print(FormatTemplate("####", r.glr[p]));
        out.EndLine();
    }
    out.FormFeedLine();
}

void PrintSequences(TextOut& out, const ChainContext& ctx, const PhaseData& data,
                    const SequenceAnalysis& a) {
    const bool monthlyAverage = ctx.climateKind == 2.0f;
    const bool hasCritical = ctx.criticalPhase != 0.0f;
    out.EndLine();
    TableHeading(out, ctx, false);
    for (int s = 1; s <= kPeriods; ++s) {
        const SequenceResult& r = a.results[s];
        out.Print("Starting in ").Print(Heading(ctx, s)).EndLine().EndLine();
        bool cut = false;
        for (int k = 1; k <= data.phaseCount; ++k) {
            out.Print("   Phase ").Integer(k).Tab(19);
            for (int p = 1; p <= kPeriods; ++p) {
                const int16_t cell = a.grid[s][k][p];
                // An untouched cell prints five blanks, the width of the template, so that later
                // periods keep their columns.
                out.Print(cell == kNoValue ? std::string(5, ' ') : FormatTemplate("#####", cell));
            }
            out.EndLine();
            // The flag belongs to the whole start, not to phase k, so a start that ran out prints
            // only the row of phase 1, then 88+, and skips the results even if the plant also
            // died.
            if (r.ranOut) {
                out.Tab(87).Print("88+").EndLine();
                cut = true;
                break;
            }
        }
        if (!cut) {
            out.Tab(84);
            // AnalyseStart adds 1000 to the length when the plant dies, so a stored 1004.5 is
            // printed as 4.5 with an exclamation mark.
            if (r.lgs >= 1000)
                out.Print(FormatTemplate("####.#", double(r.lgs) - 1000.0)).Print("!");
            else
                out.Print(FormatTemplate("####.#", r.lgs));
            out.Tab(94).Print(FormatTemplate("#####", OverallLr(r)));
            if (hasCritical) out.Tab(104).Print(FormatTemplate("#####", r.criticalLr));
            out.Tab(114).Print(FormatTemplate("#####", r.worstLr)).EndLine();
            out.EndLine();
        }
        if ((s == 6 || s == 12) && !monthlyAverage)
            out.EndLine().Tab(87).Print(kRanOutLegend).EndLine();
        // Printed results already end with a blank line, but a start cut off at 88+ has none, so
        // the spacing is added here. After start 6 a new page repeats the heading.
        if (s != 6 && s != 12 && r.ranOut) {
            out.EndLine().EndLine();
        } else if (s == 6) {
            out.FormFeedLine().EndLine();
            TableHeading(out, ctx, true);
        }
    }
}

void PrintUnusablePhases(TextOut& out, const PhaseData& data) {
    out.EndLine();
    out.Print("No limitation rating sequences: the phases cannot be laid end to end, because")
        .EndLine();
    for (int k = 1; k <= data.phaseCount; ++k) {
        // AnalyseSequence makes the same test and does no sequencing if any phase fails it.
        PhaseProblem p = PhaseProblemOf(data.records[k]);
        if (p == PhaseProblem::None) continue;
        out.Print("   Phase " + std::to_string(k) + ": ").Print(ProblemText(p)).EndLine();
    }
}

}  // namespace tav
