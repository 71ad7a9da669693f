// The run list shown for confirmation: the counts, every combination on the screen and in
// MULTFILE.TMP (and in the batch output file when the output goes to a file), then the question.
#pragma once

#include "common/chain_context.h"
#include "common/console.h"
#include "multitav/multitav_state.h"

namespace tav {

// Shows the lines and writes them to MULTFILE.TMP, and with file output to the batch output file,
// each in one step. A failed write removes the run list, leaves the batch output file as it was
// and ends the program (FatalError).
void ShowRunList(Console& screen, const ChainContext& context, const MultitavState& state);

// "Is this correct": true for 1 (with the hand-over notice shown), false for 0.
bool ConfirmRunList(Console& screen);

}  // namespace tav
