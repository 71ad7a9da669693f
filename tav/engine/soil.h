// The soil file and the soil limitation ratings.
#pragma once

#include "formats/soil_file.h"
#include "tav/engine/engine.h"

namespace tav {

// Puts the soil into the site values and derives the vertical depths: the site name first, then
// the read's failure if it had one; items the file does not hold keep their values. An NLD of 0
// or below, or a slope that leaves no vertical depth, is a FatalError.
void ApplySoil(EngineState& e, const ParsedSoil& soil, const StepContext& sc);

// Rates factors 1 to 11 and finds SOILGLR; on an early stop tells the observer,
// sets soilStopFlag and reports which stop it was.
SoilOutcome ComputeSoilRatings(EngineState& e, const StepContext& sc);
// The quality pass for QF 1 to 11: fills row 23 of the LR calendar, or stops as above.
SoilOutcome ComputeSoilQuality(EngineState& e, const StepContext& sc, int qf);

// The stop's text as the console and the report show it.
const char* SoilStopMessage(SoilOutcome stop);

}  // namespace tav
