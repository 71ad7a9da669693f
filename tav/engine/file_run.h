// The climate kind and the names of a run made from named files rather than from the console
// program's dialogue.
#pragma once

#include <string>

#include "tav/engine/prediction.h"

namespace tav {

// The run's climate kind: files.climateKind, or when 0 the kind of the climate file's extension.
// A FatalError when that gives no kind from 1 to 6.
int RunClimateKind(const PredictionFiles& files);

// The names the results give the files: the ones given, else the file names of the paths.
std::string PlantNameOf(const PredictionFiles& files);
std::string SoilNameOf(const PredictionFiles& files);
std::string ClimateNameOf(const PredictionFiles& files);

}  // namespace tav
