// The prediction page's computations: the LR calendar, the GLRs and the growing seasons.
#pragma once

#include "tav/engine/engine.h"

namespace tav {

// The value of factor 16 in a period: TMIN, lowered in a dry (RAIN < 0.7 EVAP) or calm (average
// wind below 20 km/hr) period to TMIN - 3 + 2 x height, but not above TMIN + 2.
float ExtendedColdValue(int tmin, int rain, int evap, int windav, float height);
// The value of factor 17: TMAX when the switch T(17, 22) is 1, otherwise the mean of TMAX and TMIN.
float HeatDamageValue(int tmax, int tmin, float heatSwitch);

// Rates factors 14 to 17 and 19 to 22, the SOILGLR row and the quality row. A soil quality pass
// (QF 11) may stop the run: soilStopFlag is then 1 and the run ends as a soil stop ("Texture too
// hard").
void ComputeLrCalendar(EngineState& e, const StepContext& sc);
// The three steps below do nothing once soilStopFlag is set. In a phase sequence they keep the
// GLR, LGS and SUM lines (EngineState::phaseLines).
void ComputeGlrs(EngineState& e, const StepContext& sc);
// Not called when SUMDU is 9999.
void ComputeSeasons(EngineState& e, const StepContext& sc);
void FinishOutcome(EngineState& e, const StepContext& sc);

}  // namespace tav
