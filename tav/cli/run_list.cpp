#include "tav/cli/run_list.h"

#include <glob.h>

#include <algorithm>

#include "common/climate_kind.h"
#include "common/files.h"
#include "common/number_format.h"
#include "tav/cli/subcommand.h"
#include "tav/shell/run_list_file.h"

namespace tav::cli {

namespace {

std::vector<std::string> globSorted(const std::string& pattern) {
    glob_t g{};
    std::vector<std::string> paths;
    if (::glob(pattern.c_str(), 0, nullptr, &g) == 0)
        for (std::size_t i = 0; i < g.gl_pathc; ++i) paths.emplace_back(g.gl_pathv[i]);
    ::globfree(&g);
    // By name, byte by byte: the same order whatever the locale.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

std::vector<std::string> ExpandPathLists(const std::vector<std::string>& lists,
                                         const std::string& option) {
    std::vector<std::string> paths;
    for (const std::string& list : lists) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = list.find(',', start);
            const std::string part = list.substr(start, comma - start);
            if (part.empty()) throw UsageError(option + " " + list + ": an empty path in the list");
            if (part.find_first_of("*?[") == std::string::npos) {
                paths.push_back(part);
            } else {
                const std::vector<std::string> found = globSorted(part);
                if (found.empty()) throw UsageError(option + " " + part + ": no file matches");
                paths.insert(paths.end(), found.begin(), found.end());
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return paths;
}

PredictionFiles FilesOfRun(const std::string& plant, const std::string& soil,
                           const std::string& climate, int kind) {
    PredictionFiles f;
    f.plantPath = plant;
    f.soilPath = soil;
    f.climatePath = climate;
    f.plantName = trimRight(BaseName(plant));
    f.soilName = trimRight(BaseName(soil));
    f.climateName = trimRight(BaseName(climate));
    f.climateKind = kind != 0 ? kind : KindOfPath(climate);
    if (f.climateKind == 0)
        throw UsageError("the climate file " + climate +
                         " has no climate file extension (.CML .CMV .CTL .CTV .CWL .CWV); give "
                         "--kind");
    return f;
}

std::vector<PredictionFiles> CombineRuns(const std::vector<std::string>& plants,
                                         const std::vector<std::string>& soils,
                                         const std::vector<std::string>& climates, int kind) {
    std::vector<PredictionFiles> runs;
    runs.reserve(plants.size() * soils.size() * climates.size());
    for (const std::string& p : plants)
        for (const std::string& s : soils)
            for (const std::string& c : climates) runs.push_back(FilesOfRun(p, s, c, kind));
    return runs;
}

std::vector<PredictionFiles> ReadRunList(const std::string& path, const std::string& plantDir,
                                         int kind) {
    const ClimateKindInfo& info = *climateKindInfo(kind);
    std::string dir = plantDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::vector<std::string> lines = ReadRunLines(path);
    std::vector<PredictionFiles> runs;
    runs.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::string plant = trimRight(midText(line, 1, 12));
        const std::string soil = trimRight(midText(line, 15, 12));
        const std::string climate = trimRight(midText(line, 29, 12));
        runs.push_back(
            FilesOfRun(dir + plant, kSoilDirectory + soil, climateDirectory(info) + climate, kind));
    }
    return runs;
}

}  // namespace tav::cli
