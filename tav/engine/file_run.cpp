/*
 * Settles what a run made from named files needs before it starts: a climate kind that is known to
 * be valid, and a name for each of the three inputs, taken from the caller's values first and from
 * the paths otherwise.
 */
#include "tav/engine/file_run.h"

#include "common/climate_kind.h"
#include "common/errors.h"

namespace tav {

namespace {

// Only '/' separates: "data/maize.pln" gives "maize.pln", and a path without one is returned
// whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// A kind given by the caller wins over the extension and is not compared with it; 0 means none was
// given. Either way the result passes the same check, so the two failures differ only in their
// text.
int RunClimateKind(const PredictionFiles& files) {
    const int kind =
        files.climateKind != 0 ? files.climateKind : ClimateKindOfPath(files.climatePath);
    if (ClimateKindInfoOf(kind)) return kind;
    const std::string why =
        files.climateKind != 0
            ? "climate kind " + std::to_string(files.climateKind) + " is not one of 1 to 6"
            : "the climate file's extension names no climate kind (.CML .CMV .CTL .CTV .CWL "
              ".CWV)";
    throw FatalError(files.climatePath + ": " + why, files.climatePath, 0, why);
}

std::string PlantNameOf(const PredictionFiles& files) {
    return files.plantName.empty() ? FileNameOf(files.plantPath) : files.plantName;
}
std::string SoilNameOf(const PredictionFiles& files) {
    return files.soilName.empty() ? FileNameOf(files.soilPath) : files.soilName;
}
std::string ClimateNameOf(const PredictionFiles& files) {
    return files.climateName.empty() ? FileNameOf(files.climatePath) : files.climateName;
}

}  // namespace tav
