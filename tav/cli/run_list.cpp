#include "tav/cli/run_list.h"

#include <glob.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/climate_kind.h"
#include "common/errors.h"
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

namespace {

// The plant, soil or climate part of a run's files.
PredictionFiles plantEntry(const std::string& path) {
    PredictionFiles f;
    f.plantPath = path;
    f.plantName = trimRight(BaseName(path));
    return f;
}

PredictionFiles soilEntry(const std::string& path) {
    PredictionFiles f;
    f.soilPath = path;
    f.soilName = trimRight(BaseName(path));
    return f;
}

PredictionFiles climateEntry(const std::string& path, int kind) {
    PredictionFiles f;
    f.climatePath = path;
    f.climateName = trimRight(BaseName(path));
    f.climateKind = kind != 0 ? kind : KindOfPath(path);
    if (f.climateKind == 0)
        throw UsageError("the climate file " + path +
                         " has no climate file extension (.CML .CMV .CTL .CTV .CWL .CWV); give "
                         "--kind");
    return f;
}

}  // namespace

PredictionFiles FilesOfRun(const std::string& plant, const std::string& soil,
                           const std::string& climate, int kind) {
    PredictionFiles f = climateEntry(climate, kind);
    const PredictionFiles p = plantEntry(plant), s = soilEntry(soil);
    f.plantPath = p.plantPath;
    f.plantName = p.plantName;
    f.soilPath = s.soilPath;
    f.soilName = s.soilName;
    return f;
}

RunList RunList::Combine(const std::vector<std::string>& plants,
                         const std::vector<std::string>& soils,
                         const std::vector<std::string>& climates, int kind) {
    RunList list;
    for (const std::string& p : plants) list.plants_.push_back(plantEntry(p));
    for (const std::string& s : soils) list.soils_.push_back(soilEntry(s));
    for (const std::string& c : climates) list.climates_.push_back(climateEntry(c, kind));
    list.size_ = static_cast<long long>(plants.size() * soils.size() * climates.size());
    return list;
}

RunList RunList::Read(const std::string& path, const std::string& plantDir, int kind) {
    const ClimateKindInfo& info = *climateKindInfo(kind);
    std::string dir = plantDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    RunList list;
    std::map<std::string, int, std::less<>> plants, soils, climates, climateFields;
    // The index of a field among the files seen so far; `entry` makes the file's part when new.
    const auto indexOf = [](std::map<std::string, int, std::less<>>& seen,
                            std::vector<PredictionFiles>& files, const std::string& path,
                            const auto& entry) {
        const auto it = seen.find(path);
        if (it != seen.end()) return it->second;
        const int index = static_cast<int>(files.size());
        files.push_back(entry(path));
        seen.emplace(path, index);
        return index;
    };
    const std::string climateDir = climateDirectory(info);
    // Line by line, so that a long run list is never held whole.
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(path, ec)) {
        const std::string why = !in ? std::strerror(errno) : "it is a directory, not a file";
        throw FatalError("cannot open " + path + ": " + why, path, 0, "cannot open: " + why);
    }
    std::string line, before;  // the line before, whose indices are list.lines_.back()
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isBlankRunLine(line)) continue;
        const std::string_view l(line);
        Indices i;
        // MULTITAV's order keeps the plant and the soil of the line before for many lines.
        const auto columns = [](std::string_view text, std::size_t from) {
            return from < text.size() ? text.substr(from, 14) : std::string_view();
        };
        const bool samePlant = !list.lines_.empty() && columns(l, 0) == columns(before, 0);
        const bool sameSoil = samePlant && columns(l, 14) == columns(before, 14);
        if (samePlant)
            i.plant = list.lines_.back().plant;
        else
            i.plant =
                indexOf(plants, list.plants_, dir + trimRight(midText(line, 1, 12)), plantEntry);
        if (sameSoil)
            i.soil = list.lines_.back().soil;
        else
            i.soil = indexOf(soils, list.soils_, kSoilDirectory + trimRight(midText(line, 15, 12)),
                             soilEntry);
        // The climate field as it stands, looked up without making its path.
        const std::string_view field = l.size() > 28 ? l.substr(28, 12) : std::string_view();
        const auto known = climateFields.find(field);
        if (known != climateFields.end()) {
            i.climate = known->second;
        } else {
            i.climate =
                indexOf(climates, list.climates_, climateDir + trimRight(midText(line, 29, 12)),
                        [kind](const std::string& c) { return climateEntry(c, kind); });
            climateFields.emplace(std::string(field), i.climate);
        }
        list.lines_.push_back(i);
        before.swap(line);
    }
    if (in.bad()) throw FatalError("cannot read " + path, path, 0, "cannot read the file");
    list.size_ = static_cast<long long>(list.lines_.size());
    return list;
}

RunList::Indices RunList::indicesOf(long long run) const {
    if (!lines_.empty()) return lines_[static_cast<std::size_t>(run - 1)];
    const auto c = static_cast<long long>(climates_.size());
    const auto s = static_cast<long long>(soils_.size());
    const long long k = run - 1;
    return {static_cast<int>(k / (c * s)), static_cast<int>(k / c % s), static_cast<int>(k % c)};
}

void RunList::filesOf(long long run, PredictionFiles& files) const {
    const Indices i = indicesOf(run);
    const PredictionFiles& p = plants_[static_cast<std::size_t>(i.plant)];
    const PredictionFiles& s = soils_[static_cast<std::size_t>(i.soil)];
    const PredictionFiles& c = climates_[static_cast<std::size_t>(i.climate)];
    files.plantPath = p.plantPath;
    files.plantName = p.plantName;
    files.soilPath = s.soilPath;
    files.soilName = s.soilName;
    files.climatePath = c.climatePath;
    files.climateName = c.climateName;
    files.climateKind = c.climateKind;
}

}  // namespace tav::cli
