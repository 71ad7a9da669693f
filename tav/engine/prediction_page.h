// The prediction page: the LR calendar, the GLRs, the growing seasons and the final outcome.
#pragma once

#include "common/files.h"
#include "tav/engine/engine.h"

namespace tav {

// The value of factor 16 in a period: TMIN, lowered in a dry (RAIN < 0.7 EVAP) or calm (average
// wind below 20 km/hr) period to TMIN - 3 + 2 x height, but not above TMIN + 2.
float extendedColdValue(int tmin, int rain, int evap, int windav, float height);
// The value of factor 17: TMAX when the switch T(17, 22) is 1, otherwise the mean of TMAX and TMIN.
float heatDamageValue(int tmax, int tmin, float heatSwitch);

// The head of the prediction page and the LR calendar, rating factors 14 to 17 and 19 to 22 and
// the quality row. A soil quality pass (QF 11) may stop the run: soilStopFlag is then 1 and the
// page ends there, with the stop's text, and the run ends as a soil stop ("Texture too hard").
void PrintLrCalendar(EngineState& e, RunContext& run);
// The three steps below do nothing once soilStopFlag is set.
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
