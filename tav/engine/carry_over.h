// What one run leaves to the runs after it, and how a batch worker that starts in the middle of a
// run list reaches the state the runs before it leave.
//
// TAV keeps one engine state for a whole run list, and a few things a run finds stay for the next
// runs where their files do not replace them:
//   - the relationship table T: a plant file fills the blocks it has; block f of a file with
//     fewer blocks keeps the earlier file's values (with the key values taken from them);
//   - the soil site values S(i): a soil file sets the items it holds and the others keep the
//     earlier files' values; the depth (item 4) is kept as read, and the site name stays when a
//     file has no site line;
// Everything else a run reads it has written earlier in the same run: the climate inputs, the
// soil ratings, the water balance, the units, the LR calendar rows it prints, the GLRs and the
// seasons; the quality factor and the pass flags are cleared at the end of every run
// (EndOfRunReset). The flooding rule also writes T: it makes a breakpoint x2 of 0 into 0.01 in
// T(21, .) (and in T(23, .) with QF 21) before it rates a flooded period. That change is never
// seen by a later run: the cell is read only by the same rule, which makes the same change first
// (block 23 and its QF are always replaced together, so the cell cannot meet another QF).
#pragma once

#include "tav/engine/engine_state.h"
#include "tav/engine/prediction.h"

namespace tav {

// How much of a run a replay makes.
enum class Replay {
    CarriedState,  // the plant and soil files alone: enough for the results and every report
                   // but the last-lines extract of a batch
    WithExtracts,  // the whole prediction too, without any text, to tell whether the run has
                   // an extract in a LASTLINES batch (whose page breaks count the extracts)
};

// Does to `state` what the run of `files` does to what carries over, without the rest of the
// prediction: reads the plant file into T and the soil file into S, in the run's order (so that a
// run that fails leaves what it changed before it failed, as in the batch); the error itself is
// not reported here. With Replay::WithExtracts the run is made in full, and the result is true
// when it reaches its outcome (no early stop, no error): the run has an extract, which the
// caller counts in its page counter (ReportPages), as for a run that is not the last of its list.
//
// Replaying runs 1 to k - 1 of a run list on a fresh state and then making run k gives exactly
// what run k gives when the whole list is made in order (with WithExtracts and the extracts
// counted, the LASTLINES text too).
bool ReplayCarryOver(EngineState& state, const PredictionFiles& files,
                     Replay depth = Replay::CarriedState);
// The same from files read once; `climate` (used by WithExtracts only) null reads the file.
bool ReplayCarryOver(EngineState& state, const PredictionFiles& files, const ParsedPlant& plant,
                     const ParsedSoil& soil, const ParsedClimate* climate,
                     Replay depth = Replay::CarriedState);

}  // namespace tav
