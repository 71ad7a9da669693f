#include "tav/engine/file_run.h"

#include <cctype>

#include "common/climate_kind.h"
#include "common/errors.h"

namespace tav {

namespace {

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

int RunClimateKind(const PredictionFiles& files) {
    const int kind =
        files.climateKind != 0 ? files.climateKind : ClimateKindOfPath(files.climatePath);
    if (climateKindInfo(kind)) return kind;
    const std::string why =
        files.climateKind != 0
            ? "climate kind " + std::to_string(files.climateKind) + " is not one of 1 to 6"
            : "the climate file's extension names no climate kind (.CML .CMV .CTL .CTV .CWL "
              ".CWV)";
    throw FatalError(files.climatePath + ": " + why, files.climatePath, 0, why);
}

int ClimateKindOfPath(const std::string& path) {
    const std::string name = upper(fileNameOf(path));
    for (int kind = 1; kind <= 6; ++kind) {
        const std::string ext = climateKindInfo(kind)->extension;
        if (name.size() > ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            return kind;
    }
    return 0;
}

std::string PlantNameOf(const PredictionFiles& files) {
    return files.plantName.empty() ? fileNameOf(files.plantPath) : files.plantName;
}
std::string SoilNameOf(const PredictionFiles& files) {
    return files.soilName.empty() ? fileNameOf(files.soilPath) : files.soilName;
}
std::string ClimateNameOf(const PredictionFiles& files) {
    return files.climateName.empty() ? fileNameOf(files.climatePath) : files.climateName;
}

}  // namespace tav
