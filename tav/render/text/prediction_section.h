// The prediction page of the report: the LR calendar, the GLRs and the growing seasons.
#pragma once

#include "tav/render/text/run_context.h"

namespace tav {

// One cell at column 8p + 20: " ." for 0, otherwise the integer; the line stays open.
void PrintLrCell(const EngineState& e, TextOut& report, int f, int p);

// The head of the page and the LR calendar. With `qualityStop` (a soil quality pass found the
// texture too hard) the page ends after the quality row's label with the stop's text.
void WriteLrCalendar(const EngineState& e, const RunContext& run, bool qualityStop);
void WriteGlrs(const EngineState& e, const RunContext& run);
// The LGS and OVLR calendar, or a perennial's notice.
void WriteOutcome(const EngineState& e, const RunContext& run);

}  // namespace tav
