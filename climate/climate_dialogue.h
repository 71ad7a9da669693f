// CLIMATE's dialogue: the main menu, the kind, starting period, site, file name and latitude of a
// new data set, its identification texts, the storing of the file and its catalogue entry.
#pragma once

#include "climate/climate_state.h"
#include "common/chain_context.h"
#include "common/console.h"

namespace tav {

// The whole program: the start screen, then the main menu until the user leaves (ChainTo the main
// menu, or ProgramExit).
void RunClimate(Console& screen, ChainContext& context);

// One build, from the choice of kind to the catalogue entry.
void BuildClimateFile(Console& screen, ClimateState& state);

// Sets the hemisphere word, its letter and the latitude text (" 43 S") of a confirmed latitude.
void SetLatitude(ClimateBuild& build, int latitude);

}  // namespace tav
