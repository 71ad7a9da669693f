/*
 * Runs PHASETAV in two passes, told apart by phaseReturn in the context. Unless it is 1,
 * RunPhasetav lets the user build a phase list and leaves for TAV by an exception; when it is 1,
 * ReportPhaseSequence reads the phase file and the run list and prints the report. The closing
 * menu follows a report or a quit chooser, and if it returns, the loop begins again with fresh
 * state.
 */
#include "phasetav/phasetav_program.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/printer.h"
#include "phasetav/closing_menu.h"
#include "phasetav/sequence_report.h"

namespace tav {

namespace {

// The number of phases that TAV has run, from the context: a whole number from 1 to 6.
int PhaseCountOf(const ChainContext& ctx) {
    const float n = ctx.phaseCount;
    // The range test is negated so that NaN, which fails both comparisons, is refused too; 2.5
    // passes the range but fails the floor test.
    if (!(n >= 1 && n <= kMaxPhases) || n != std::floor(n))
        throw FatalError("the context gives " + NumberWord(n) +
                         " as the number of phases; a phase sequence has 1 to 6");
    return static_cast<int>(n);
}

bool AllPhasesUsable(const PhaseData& data) {
    // One phase with a problem is enough to withhold the analysis, because the sequences run
    // across all phases.
    for (int k = 1; k <= data.phaseCount; ++k)
        if (PhaseProblemOf(data.records[k]) != PhaseProblem::None) return false;
    return true;
}

}  // namespace

void ReportPhaseSequence(Console& screen, ChainContext& ctx, PhasetavState& state,
                         TextOut& printer) {
    // Read before the heading is printed, since the heading needs totalSumdu.
    state.phases = ReadPhaseFile(kPhaseFile, PhaseCountOf(ctx));
    const std::vector<std::string> runList = ReadAllLines(kRunListFile);
    PrintReportHeading(printer, ctx, runList, state.phases.totalSumdu);

    const bool usable = AllPhasesUsable(state.phases);
    if (usable) {
        AnalyseSequence(state.phases, ctx.climateKind == 2.0f, ctx.criticalPhase, state.analysis);
        for (int s = 1; s <= kPeriods; ++s) {
            const int k = state.analysis.results[s].tooLongPhase;
            // A 0 means that no phase was too long in this result.
            if (k == 0) continue;
            screen.Clear();
            screen.Locate(10, 6);
            screen.Print(" Phase ").Integer(k).Print(" > 20 periods");
        }
    }

    screen.Clear();
    screen.Locate(10, 6);
    screen.Print("Printing original phase data");
    PrintPhaseData(printer, ctx, state.phases);
    screen.Clear();

    screen.Locate(10, 8);
    screen.Print("Printing LR sequences and overall results");
    if (usable)
        PrintSequences(printer, ctx, state.phases, state.analysis);
    else
        PrintUnusablePhases(printer, state.phases);

    screen.Clear();
    screen.Locate(6, 24);
    screen.Print("Run completed");
    printer.FormFeedLine();
    if (!usable) {
        screen.Locate(20, 6);
        screen.Print("No LR sequences: some phases have no usable record (see the report).");
    }
}

void RunPhasetav(Console& screen, ChainContext& ctx) {
    for (;;) {
        PhasetavState state;
        if (ctx.phaseReturn != 1) ctx.NewPeriodHeadings();
        ResetAnalysis(state.analysis);
        if (ctx.phaseReturn == 1) {
            Printer printer;
            ReportPhaseSequence(screen, ctx, state, printer);
            printer.Close();
        } else {
            StartMenu(screen, ctx);
            if (BuildPhaseList(screen, ctx, state.list)) {
                NominateCriticalPhase(screen, ctx, state.list);
                HandOverToTav(screen);
            }
        }
        ClosingMenu(screen, ctx);
    }
}

}  // namespace tav
