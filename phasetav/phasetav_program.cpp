/*
 * Drives PHASETAV as a loop that takes one of two ways by ctx.phaseReturn. With 1 it reads what
 * TAV left in the files, analyses it and prints the report; otherwise it builds a phase list and
 * chains to TAV. Each pass starts with a new PhasetavState, so lists and results do not pass from
 * one round to the next.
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
int phaseCountOf(const ChainContext& ctx) {
    const float n = ctx.phaseCount;
    // The negated range refuses NaN as well, and 2.5 passes the range but fails the floor test, so
    // the cast below is exact.
    if (!(n >= 1 && n <= kMaxPhases) || n != std::floor(n))
        throw FatalError("the context gives " + numberWord(n) +
                         " as the number of phases; a phase sequence has 1 to 6");
    return static_cast<int>(n);
}

// One bad phase bars the whole sequence. This is the same test that makes analyseSequence return
// without doing anything.
bool allPhasesUsable(const PhaseData& data) {
    for (int k = 1; k <= data.phaseCount; ++k)
        if (phaseProblem(data.records[k]) != PhaseProblem::None) return false;
    return true;
}

}  // namespace

void reportPhaseSequence(Console& screen, ChainContext& ctx, PhasetavState& state,
                         TextOut& printer) {
    // PHASE.DAT is read before any report text is printed, since the heading needs its SUMDU
    // total.
    state.phases = readPhaseFile(kPhaseFile, phaseCountOf(ctx));
    const std::vector<std::string> runList = readAllLines(kRunListFile);
    printReportHeading(printer, ctx, runList, state.phases.totalSumdu);

    const bool usable = allPhasesUsable(state.phases);
    if (usable) {
        analyseSequence(state.phases, ctx.climateKind == 2.0f, ctx.criticalPhase, state.analysis);
        for (int s = 1; s <= kPeriods; ++s) {
            // A start that was given up keeps what it had gathered, and printSequences still
            // prints it.
            const int k = state.analysis.results[s].tooLongPhase;
            if (k == 0) continue;
            screen.clear();
            screen.locate(10, 6);
            screen.print(" Phase ").integer(k).print(" > 20 periods");
        }
    }

    screen.clear();
    screen.locate(10, 6);
    screen.print("Printing original phase data");
    printPhaseData(printer, ctx, state.phases);
    screen.clear();

    screen.locate(10, 8);
    screen.print("Printing LR sequences and overall results");
    if (usable)
        printSequences(printer, ctx, state.phases, state.analysis);
    else
        printUnusablePhases(printer, state.phases);

    screen.clear();
    screen.locate(6, 24);
    screen.print("Run completed");
    printer.formFeedLine();
    if (!usable) {
        screen.locate(20, 6);
        screen.print("No LR sequences: some phases have no usable record (see the report).");
    }
}

void runPhasetav(Console& screen, ChainContext& ctx) {
    for (;;) {
        PhasetavState state;
        // A resumed start keeps the headings already in the context, which the report prints.
        if (ctx.phaseReturn != 1) ctx.newPeriodHeadings();
        // The grid has no initial value of its own, and the analysis writes just the cells it
        // visits, so the rest must hold kNoValue before printing.
        resetAnalysis(state.analysis);
        if (ctx.phaseReturn == 1) {
            Printer printer;
            reportPhaseSequence(screen, ctx, state, printer);
            printer.close();
        } else {
            startMenu(screen, ctx);
            if (buildPhaseList(screen, ctx, state.list)) {
                nominateCriticalPhase(screen, ctx, state.list);
                // Does not return, so on a fresh start the closing menu is reached when
                // buildPhaseList gives false.
                handOverToTav(screen);
            }
        }
        closingMenu(screen, ctx);
    }
}

}  // namespace tav
