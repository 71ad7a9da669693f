// The factor catalogue, the relationship evaluation and the printing of one LR calendar cell.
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
// With V(1..12) filled: L(f, 1..12), each cell printed (not for 12 and 13), the waterlogging and
// flooding rules for 20 and 21, and the quality pass when QF = f.
void EvaluateFactorCalendar(EngineState& e, RunContext& run, int f);
// One cell at column 8p + 20: " ." for 0, otherwise the integer; the line stays open.
void PrintLrCell(const EngineState& e, TextOut& report, int f, int p);

}  // namespace tav
