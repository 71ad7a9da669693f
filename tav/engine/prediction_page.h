// The prediction page: the LR calendar, the GLRs, the growing seasons and the final outcome.
#pragma once

#include "common/files.h"
#include "tav/engine/engine.h"

namespace tav {

void PrintLrCalendar(EngineState& e, RunContext& run);
void FindGlrs(EngineState& e, RunContext& run);
// Not called when SUMDU is 9999.
void FindSeasons(EngineState& e, RunContext& run);
void PrintOutcome(EngineState& e, RunContext& run);

// The last-lines extract: `report` has just given the line that begins "THE PREDI"; the end of
// the prediction page is copied to `dest` (the batch output file when `toBatchFile`, otherwise
// the printer). `lastRun` is true for the last run-list entry in mode "LASTLINES".
void ExtractLastLines(EngineState& e, LineFile& report, TextOut& dest, bool toBatchFile,
                      bool lastRun);

}  // namespace tav
