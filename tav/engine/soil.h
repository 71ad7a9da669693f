// The soil file, the soil limitation ratings and the soil section of the report.
#pragma once

#include "tav/engine/engine.h"

namespace tav {

// Reads "SOILS/" + soilName into the site values and derives the vertical depths.
void ReadSoilFile(EngineState& e, RunContext& run);
// Rates factors 1 to 11, finds SOILGLR and writes the soil section; on an early stop writes the
// stop's screen and report text, pauses and reports which stop it was.
SoilOutcome RateSoilFactors(EngineState& e, RunContext& run);
// The quality pass for QF 1 to 11: fills row 23 of the LR calendar.
SoilOutcome RateSoilQuality(EngineState& e, RunContext& run, int qf);

}  // namespace tav
