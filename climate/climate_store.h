// Storing a new climate file together with its catalogue line: both are written in full to work
// files first, then the climate file and the catalogue are renamed into place in that order, all
// under the lock of the working directory; a failure removes what was written, so a climate file
// is never left without its line. A store that fails keeps the typed answers in a recovery file.
#pragma once

#include <string>
#include <vector>

#include "climate/climate_state.h"

namespace tav {

// Before the first value is asked: the kind's directory (created when missing) and its catalogue
// can be written, else FatalError naming them.
void CheckClimateStoreWritable(const ClimateKindInfo& kind);

// Stores the climate file of `state.build` and its catalogue line; FatalError naming the file
// and the reason, with nothing left behind.
void StoreClimateFile(const ClimateState& state);

// The recovery file of a build: "NAME.REC" in the working directory (NAME the file's base name).
std::string recoveryFileName(const ClimateBuild& build);

// Writes `answers` (one a line, from the main menu's choice on, ending with the main menu's exit)
// to the recovery file, so that `climate < NAME.REC` types them in again; returns its name.
std::string SaveRecoveryFile(const ClimateBuild& build, const std::vector<std::string>& answers);

}  // namespace tav
