// Taking in the eleven climate items for the twelve columns, with the check and correction of
// every item's row and the conversion of FAO units.
#pragma once

#include "climate/climate_state.h"
#include "common/console.h"

namespace tav {

// The entry screens of items 1 to 11 in order; the day lengths and period labels of the build
// are already set. Ends with the FAO conversion when the build takes FAO data.
void EnterClimateData(Console& screen, ClimateState& state);

// The single-precision factor by which FAO data of item i are converted, or 0 when the item is
// not converted.
float FaoFactor(int item);
// Multiplies every column of the converted items and rounds again to whole numbers.
void ConvertFaoUnits(ClimateBuild& build);

// True when a typed value can be held in the grid at item i: it fits a 16-bit integer after
// rounding, and again after the FAO conversion when the build takes FAO data.
bool StorableValue(const ClimateBuild& build, int item, float value);

}  // namespace tav
