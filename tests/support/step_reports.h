// For the tests and the fuzz targets: the steps of a run one at a time, each computing and then
// writing its part of the report to run.report, as the steps of TAV's report follow each other.
// The programs run the whole run through the run driver and write the report from the finished
// run (WriteRunReport gives the same text).
#pragma once

#include <string>

#include "common/text_out.h"
#include "tav/render/text/run_context.h"

namespace tav {

// Reads the plant file at `path` into T and the key values, then writes the plant section (see
// WritePlantSection). A file the reader refuses is a FatalError naming the file and the line.
void ReadPlantFile(EngineState& e, const std::string& path, const std::string& reportMode,
                   TextOut& report);
// Rates factors 1 to 11 and writes the soil section (modes "SOIL" and "FULL"), or the stop.
SoilOutcome RateSoilFactors(EngineState& e, RunContext& run);
// The quality pass for QF 1 to 11; writes the stop's text if it stops.
SoilOutcome RateSoilQuality(EngineState& e, RunContext& run, int qf);
// The climate page's computations and the page.
void PrintClimateInputs(EngineState& e, RunContext& run);
// The LR calendar's ratings and the calendar (up to a quality stop).
void PrintLrCalendar(EngineState& e, RunContext& run);
// The three steps below do nothing once soilStopFlag is set.
void FindGlrs(EngineState& e, RunContext& run);
// Not called when SUMDU is 9999; writes nothing.
void FindSeasons(EngineState& e, RunContext& run);
void PrintOutcome(EngineState& e, RunContext& run);
// With V(1..12) filled: rates factor f (RateFactorCalendar) and prints its cells (not for 12 and
// 13).
void EvaluateFactorCalendar(EngineState& e, RunContext& run, int f);

}  // namespace tav
