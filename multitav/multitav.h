// MULTITAV, the batch front end: report mode, output, lists of plant, soil and climate files, the
// run list of all their combinations, and the hand-over to TAV.
#pragma once

#include "common/chain_context.h"
#include "common/console.h"

namespace tav {

// Runs MULTITAV from its first screen. Ends by handing control to TAV or to the main menu
// (ChainTo), or by ending the program (ProgramExit).
void RunMultitav(Console& screen, ChainContext& context);

}  // namespace tav
