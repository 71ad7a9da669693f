// TAV's start: the context decides between the standalone dialogue and the batch loop.
#pragma once

#include <string>
#include <vector>

#include "common/chain_context.h"
#include "common/console.h"
#include "tav/console/tav_state.h"

namespace tav {

// The program body of TAV.
void RunTav(Console& screen, ChainContext& context);

// The run list of MULTFILE.TMP: plant, soil and climate names from columns 1-12, 15-26 and 29-40
// of every line that is not blank.
std::vector<RunListEntry> ReadRunList(const std::string& path);

// Runs every line of the run list, then hands control to the main menu (a MULTITAV batch) or back
// to PHASETAV (a phase sequence).
[[noreturn]] void RunBatch(TavState& st);

}  // namespace tav
