// The soil section of the report, and the text of a run that the soil stops.
#pragma once

#include "tav/render/text/run_context.h"

namespace tav {

// The soil head (site, depths, textures, water capacities) and the ratings of factors 1 to 11
// with SOILGLR (modes "SOIL" and "FULL").
void WriteSoilSection(const EngineState& e, const RunContext& run);
// The files of the run and the stop's message (not in a phase sequence); in mode "LASTLINES" a
// rule of 110 "=" follows without a line end.
void WriteSoilStop(const RunContext& run, SoilOutcome stop);

}  // namespace tav
