#include "tav/cli/run_list.h"

#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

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

RunList::Fields RunList::fieldsOf(std::string_view line) {
    Fields f;
    for (int k = 0; k < 3; ++k) {
        const std::size_t from = static_cast<std::size_t>(14 * k);
        std::string_view field = from < line.size() ? line.substr(from, 12) : std::string_view();
        const std::size_t last = field.find_last_not_of(' ');
        f.f[k] = last == std::string_view::npos ? std::string_view() : field.substr(0, last + 1);
    }
    return f;
}

int RunList::knownIndex(int k, std::string_view field, int after) const {
    // MULTITAV's order keeps the plant and the soil of the line before for many lines, and
    // takes the climates in the order they were first seen.
    const std::vector<std::string>& fields = fields_[k];
    if (after >= 0) {
        if (fields[static_cast<std::size_t>(after)] == field) return after;
        const std::size_t guess = static_cast<std::size_t>(after) + 1 < fields.size()
                                      ? static_cast<std::size_t>(after) + 1
                                      : 0;
        if (fields[guess] == field) return static_cast<int>(guess);
    }
    const auto it = known_[k].find(field);
    return it == known_[k].end() ? -1 : it->second;
}

RunList RunList::Read(const std::string& path, const std::string& plantDir, int kind) {
    const ClimateKindInfo& info = *climateKindInfo(kind);
    std::string dir = plantDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string climateDir = climateDirectory(info);
    // Only a regular file can be read twice.
    const int fd = openRegularFile(path);
    RunList list;
    list.path_ = path;
    list.file_ = std::shared_ptr<const int>(new int(fd), [](const int* f) {
        ::close(*f);
        delete f;
    });
    // Each distinct field once, in the order of first use.
    LineStream lines(fd, path);
    std::string_view line;
    int last[3] = {-1, -1, -1};
    while (lines.next(line)) {
        if (isBlankRunLine(line)) continue;
        const Fields f = fieldsOf(line);
        for (int k = 0; k < 3; ++k) {
            int index = list.knownIndex(k, f.f[k], last[k]);
            if (index < 0) {
                std::vector<PredictionFiles>& files = k == 0   ? list.plants_
                                                      : k == 1 ? list.soils_
                                                               : list.climates_;
                index = static_cast<int>(files.size());
                const std::string name(f.f[k]);
                files.push_back(k == 0   ? plantEntry(dir + name)
                                : k == 1 ? soilEntry(kSoilDirectory + name)
                                         : climateEntry(climateDir + name, kind));
                list.known_[k].emplace(name, index);
                list.fields_[k].push_back(name);
            }
            last[k] = index;
        }
        ++list.size_;
    }
    return list;
}

RunList::Cursor::Cursor(const RunList& list) : list_(list) {
    if (list.file_) lines_ = std::make_unique<LineStream>(*list.file_, list.path_);
}

RunList::Indices RunList::Cursor::next() {
    const long long r = run_++;
    if (r >= list_.size_) throw std::out_of_range("a run after the run list's last");
    if (!lines_) {
        const auto c = static_cast<long long>(list_.climates_.size());
        const auto s = static_cast<long long>(list_.soils_.size());
        return {static_cast<int>(r / (c * s)), static_cast<int>(r / c % s),
                static_cast<int>(r % c)};
    }
    const auto changed = [&] {
        const std::string why = "the run list changed while the batch was running";
        return FatalError(list_.path_ + ": " + why, list_.path_, lines_->lineNumber(), why);
    };
    std::string_view line;
    do {
        if (!lines_->next(line)) throw changed();
    } while (isBlankRunLine(line));
    const Fields f = fieldsOf(line);
    int* index[3] = {&last_.plant, &last_.soil, &last_.climate};
    for (int k = 0; k < 3; ++k) {
        *index[k] = list_.knownIndex(k, f.f[k], r > 0 ? *index[k] : -1);
        if (*index[k] < 0) throw changed();
    }
    return last_;
}

void RunList::filesOf(const Indices& i, PredictionFiles& files) const {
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
