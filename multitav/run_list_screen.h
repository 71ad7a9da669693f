// The run list shown for confirmation: the counts, every combination on the screen and in
// MULTFILE.TMP (and in the batch output file when the output goes to a file), then the question.
#pragma once

#include "common/chain_context.h"
#include "common/console.h"
#include "multitav/multitav_state.h"

namespace tav {

// Shows the lines and writes them to MULTFILE.TMP, and with file output to the batch output file,
// each in one step, and with file output first the context TAV will be handed (CHAIN.CTX), so that
// a context that cannot be written leaves the batch output file as it was. A failed write removes
// the run list, leaves the batch output file as it was and ends the program (FatalError).
void ShowRunList(Console& screen, const ChainContext& context, const MultitavState& state);

// With file output the context for TAV is written (CHAIN.CTX) before the batch output file is
// replaced; a list that is not confirmed takes that context back.
void WithdrawHandOver(const MultitavState& state);

// "Is this correct": true for 1 (with the hand-over notice shown), false for 0.
bool ConfirmRunList(Console& screen);

}  // namespace tav
