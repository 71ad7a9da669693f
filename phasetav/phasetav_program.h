// PHASETAV from its start to its end: a fresh start builds a phase list and hands it to TAV; the
// start after TAV has run the phases (phaseReturn 1) analyses PHASE.DAT and prints the report.
#pragma once

#include "common/chain_context.h"
#include "common/console.h"
#include "phasetav/phasetav_state.h"

namespace tav {

// The whole program; leaves by a chain or the end of the program (thrown).
void RunPhasetav(Console& screen, ChainContext& ctx);

// The resumed start: reads PHASE.DAT and MULTFILE.TMP, prints the report on `printer`, shows the
// progress on the screen and ends with "Run completed" on it.
void ReportPhaseSequence(Console& screen, ChainContext& ctx, PhasetavState& state,
                         TextOut& printer);

}  // namespace tav
