#include "tav/cli/run_list.h"

#include <glob.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <latch>
#include <stdexcept>

#include "batch/thread_pool.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "formats/run_list.h"
#include "tav/cli/subcommand.h"

namespace tav::cli {

namespace {

std::vector<std::string> GlobSorted(const std::string& pattern) {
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
                const std::vector<std::string> found = GlobSorted(part);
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
PredictionFiles PlantEntry(const std::string& path) {
    PredictionFiles f;
    f.plantPath = path;
    f.plantName = TrimRight(BaseName(path));
    return f;
}

PredictionFiles SoilEntry(const std::string& path) {
    PredictionFiles f;
    f.soilPath = path;
    f.soilName = TrimRight(BaseName(path));
    return f;
}

PredictionFiles ClimateEntry(const std::string& path, int kind) {
    PredictionFiles f;
    f.climatePath = path;
    f.climateName = TrimRight(BaseName(path));
    f.climateKind = ClimateKindOfFile(path, kind);
    return f;
}

}  // namespace

PredictionFiles FilesOfRun(const std::string& plant, const std::string& soil,
                           const std::string& climate, int kind) {
    PredictionFiles f = ClimateEntry(climate, kind);
    const PredictionFiles p = PlantEntry(plant), s = SoilEntry(soil);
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
    for (const std::string& p : plants) list.plants_.push_back(PlantEntry(p));
    for (const std::string& s : soils) list.soils_.push_back(SoilEntry(s));
    for (const std::string& c : climates) list.climates_.push_back(ClimateEntry(c, kind));
    list.size_ = static_cast<long long>(plants.size() * soils.size() * climates.size());
    return list;
}

namespace {

// Byte by byte: names are short, and a call of memcmp costs more than comparing them.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

int RunList::KnownIndex(int k, std::string_view field, int after) const {
    // MULTITAV's order keeps the plant and the soil of the line before for many lines, and
    // takes the climates in the order they were first seen.
    const std::vector<std::string>& fields = fields_[k];
    if (after >= 0) {
        const auto next = static_cast<std::size_t>(after) + 1;
        const std::size_t guess = next < fields.size() ? next : 0;
        if (SameText(fields[guess], field)) return static_cast<int>(guess);
        if (SameText(fields[static_cast<std::size_t>(after)], field)) return after;
    }
    const auto it = known_[k].find(field);
    return it == known_[k].end() ? -1 : it->second;
}

bool RunList::IndexLine(std::string_view line, LineState& s, const AddField* add) const {
    // A line that starts as the line before has its plant and soil.
    const std::size_t head = std::min(line.size(), sizeof s.head);
    // (A comparison of the whole head's known size the compiler makes in a few loads.)
    const bool sameHead =
        s.last[0] >= 0 && head == s.headSize &&
        (head == sizeof s.head ? std::memcmp(line.data(), s.head, sizeof s.head) == 0
                               : std::memcmp(line.data(), s.head, head) == 0);
    for (int k = sameHead ? 2 : 0; k < 3; ++k) {
        const std::string_view field = RunListField(line, k);
        int index = KnownIndex(k, field, s.last[k]);
        if (index < 0) {
            if (!add) return false;
            index = (*add)(k, field);
        }
        s.last[k] = index;
    }
    std::copy(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(head), s.head);
    s.headSize = head;
    return true;
}

namespace {

// Bytes of a run list per slice at least: a shorter slice costs more to hand to a thread than it
// takes to read.
constexpr long long kSliceBytes = 128 << 10;

}  // namespace

std::vector<long long> RunList::SliceStarts(const RunListFile& file, int slices) {
    const long long size = file.Size();
    std::vector<long long> starts{0};
    for (int i = 1; i < slices; ++i) {
        // The line after the one that holds the byte before a share of the bytes, and after
        // the slice before's first line.
        RunListFile rest(file, std::max(size * i / slices - 1, starts.back()), size);
        starts.push_back(rest.SkipLine());
    }
    starts.push_back(size);
    return starts;
}

RunList::Slice RunList::ReadSlice(RunListFile& file) {
    RunList local;
    const AddField add = [&](int k, std::string_view field) {
        const int index = static_cast<int>(local.fields_[k].size());
        local.fields_[k].emplace_back(field);
        local.known_[k].emplace(std::string(field), index);
        return index;
    };
    Slice slice;
    LineState state;
    for (std::string line; file.NextRun(line); ++slice.runs) local.IndexLine(line, state, &add);
    for (int k = 0; k < 3; ++k) slice.fields[k] = std::move(local.fields_[k]);
    return slice;
}

RunList RunList::Read(const std::string& path, const std::string& plantDir, int kind,
                      const NewFile* newFile, batch::ThreadPool* pool) {
    const ClimateKindInfo& info = *ClimateKindInfoOf(kind);
    std::string dir = plantDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string climateDir = ClimateDirectory(info);
    // Only a regular file can be read twice; it stays open for the cursors. A user's list may be
    // of any length.
    RunList list;
    list.file_ = std::make_shared<RunListFile>(path, kNoSizeLimit);
    // Each distinct field once, in the order of first use.
    const AddField add = [&](int k, std::string_view field) {
        std::vector<PredictionFiles>& files = k == 0   ? list.plants_
                                              : k == 1 ? list.soils_
                                                       : list.climates_;
        const int index = static_cast<int>(files.size());
        const std::string name(field);
        // No file name holds a NUL byte (a system call would cut the name short at it): the run
        // list is damaged, and no such name is passed on to a run or an output.
        if (name.find('\0') != std::string::npos) {
            const std::string why = std::string("a ") +
                                    (k == 0   ? "plant"
                                     : k == 1 ? "soil"
                                              : "climate") +
                                    " name holds a NUL byte (\"" + name +
                                    "\"); the run list is damaged";
            throw FatalError(path + ": " + why, path, 0, why);
        }
        files.push_back(k == 0   ? PlantEntry(dir + name)
                        : k == 1 ? SoilEntry(kSoilDirectory + name)
                                 : ClimateEntry(climateDir + name, kind));
        list.known_[k].emplace(name, index);
        list.fields_[k].push_back(name);
        if (newFile) (*newFile)(k, files.back());
        return index;
    };
    // The list is read in slices at once, on the pool's threads and this one (in one slice
    // without them, or when it is short). A field's first use in the whole list is its first use
    // in the first slice that names it: the slices' new fields, slice by slice, give every field
    // the index one reading gives it.
    const long long shares =
        pool && pool->TakesTasks()
            ? std::min<long long>(pool->Size() + 1, list.file_->Size() / kSliceBytes)
            : 1;
    const int slices = static_cast<int>(std::max<long long>(1, shares));
    const std::vector<long long> starts = SliceStarts(*list.file_, slices);
    std::vector<Slice> read(static_cast<std::size_t>(slices));
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(slices));
    const auto readSlice = [&](int i) {
        try {
            const auto at = static_cast<std::size_t>(i);
            RunListFile part(*list.file_, starts[at], starts[at + 1]);
            read[at] = ReadSlice(part);
        } catch (...) {
            failures[static_cast<std::size_t>(i)] = std::current_exception();
        }
    };
    std::latch done(slices - 1);
    int handed = 1;
    try {
        for (; handed < slices; ++handed)
            pool->AddTask([&readSlice, &done, i = handed] {
                readSlice(i);
                done.count_down();
            });
    } catch (...) {
        // A slice that could not be handed over is read here.
        for (int i = handed; i < slices; ++i) {
            readSlice(i);
            done.count_down();
        }
    }
    readSlice(0);
    done.wait();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    for (int k = 0; k < 3; ++k)
        for (const Slice& slice : read)
            for (const std::string& field : slice.fields[k])
                if (list.known_[k].find(field) == list.known_[k].end()) add(k, field);
    for (const Slice& slice : read) list.size_ += slice.runs;
    return list;
}

RunList::Cursor::Cursor(const RunList& list) : list_(list) {
    if (list.file_) list.file_->Rewind();
}

RunList::Indices RunList::Cursor::Next() {
    const long long r = run_++;
    if (r >= list_.size_) throw std::out_of_range("a run after the run list's last");
    if (!list_.file_) {
        const auto c = static_cast<long long>(list_.climates_.size());
        const auto s = static_cast<long long>(list_.soils_.size());
        return {static_cast<int>(r / (c * s)), static_cast<int>(r / c % s),
                static_cast<int>(r % c)};
    }
    if (!list_.file_->NextRun(line_) || !list_.IndexLine(line_, state_, nullptr)) {
        const std::string& path = list_.file_->Path();
        const std::string why = "the run list changed while the batch was running";
        throw FatalError(path + ": " + why, path, 0, why);
    }
    return {state_.last[0], state_.last[1], state_.last[2]};
}

void RunList::FilesOf(const Indices& i, PredictionFiles& files) const {
    Indices none{-1, -1, -1};
    FilesOf(i, files, none);
}

void RunList::FilesOf(const Indices& i, PredictionFiles& files, Indices& held) const {
    if (i.plant != held.plant) {
        const PredictionFiles& p = plants_[static_cast<std::size_t>(i.plant)];
        files.plantPath = p.plantPath;
        files.plantName = p.plantName;
    }
    if (i.soil != held.soil) {
        const PredictionFiles& s = soils_[static_cast<std::size_t>(i.soil)];
        files.soilPath = s.soilPath;
        files.soilName = s.soilName;
    }
    if (i.climate != held.climate) {
        const PredictionFiles& c = climates_[static_cast<std::size_t>(i.climate)];
        files.climatePath = c.climatePath;
        files.climateName = c.climateName;
        files.climateKind = c.climateKind;
    }
    held = i;
}

}  // namespace tav::cli
