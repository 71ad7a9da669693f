// The factor catalogue and the relationship evaluation.
#pragma once

#include "tav/engine/engine.h"

namespace tav {

// Fills the factor catalogue (entries 1 to 25, the last one "LAST").
void LoadFactorNames(EngineState& e);
// The catalogue text of factor f as the report prints it ("Fact14. Solar radiation"), 1 to 24
// (25 is "LAST"); "" for any other number.
const char* FactorCatalogueText(int f);
// The rounded rating of relationship f at the value x (INT(result + 0.5)).
int RatingAt(const EngineState& e, int f, float x);
// With V(1..12) filled: L(f, 1..12), the waterlogging and flooding rules for 20 and 21, and the
// quality pass (row 23) when QF = f.
void RateFactorCalendar(EngineState& e, int f);

}  // namespace tav
