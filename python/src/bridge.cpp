#include "bridge.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "batch/climate_file_kind.h"
#include "batch/names.h"
#include "batch/thread_pool.h"
#include "batch/usage_error.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "formats/run_list.h"
#include "tav/engine/carry_over.h"
#include "tav/engine/cut_short.h"
#include "tav/engine/factors.h"
#include "tav/engine/file_run.h"
#include "tav/engine/prediction.h"
#include "tav/engine/run_driver.h"
#include "tav/map/cell_bands.h"
#include "tav/map/cell_climate.h"
#include "tav/map/cell_run.h"
#include "tav/map/manifest.h"
#include "tav/map/map_warnings.h"
#include "tav/map/soil_grid.h"
#include "tav/render/csv/result_csv.h"
#include "tav/render/json/result_json.h"
#include "tav/render/sowing_window.h"

namespace tavpy {

// Each file as parsed, and what a run adds of it to its warnings (the signs of a file cut short,
// `FILE:LINE: text`, as the command line adds them).
struct PlantData {
    tav::ParsedPlant parsed;
    std::vector<std::string> notes;
};
struct SoilData {
    tav::ParsedSoil parsed;
    std::vector<std::string> notes;
};
struct ClimateData {
    tav::ParsedClimate parsed;
    std::vector<std::string> notes;
    int headerKind = 0;  // the kind its first line names, 0 for none
};

namespace {

// `FILE:LINE: reason` (`FILE: reason` without a line), as the command line writes a file's error.
FileError ToFileError(const tav::FatalError& e) {
    std::string text = e.what();
    if (!e.file.empty()) {
        text = e.file;
        if (e.line > 0) text += ":" + std::to_string(e.line);
        text += ": " + (e.reason.empty() ? std::string(e.what()) : e.reason);
    }
    return FileError(text, e.file, e.line, e.reason);
}

// Runs `f`, turning the engine's FatalError into a FileError.
template <typename F>
auto Guarded(F&& f) {
    try {
        return f();
    } catch (const tav::FatalError& e) {
        throw ToFileError(e);
    }
}

void Raise(const std::exception_ptr& error) {
    if (error) Guarded([&] { std::rethrow_exception(error); });
}

// The name the results give a file: its own name, without its folder and trailing blanks.
std::string NameOf(const std::string& path) {
    return tav::TrimRight(std::filesystem::path(path).filename().string());
}

std::vector<std::string> NoteTexts(const std::vector<tav::CutShortNote>& notes) {
    std::vector<std::string> texts;
    for (const tav::CutShortNote& note : notes) texts.push_back(tav::NoteText(note));
    return texts;
}

// A fresh program state, as TAV has it when it starts: copied for each run from one made once.
const tav::EngineState& FreshState() {
    static const tav::EngineState fresh = [] {
        tav::EngineState e;
        tav::LoadFactorNames(e);
        return e;
    }();
    return fresh;
}

// One run through the engine's run driver: the files' names (views into `files`, which must
// outlive the run) and the settings of its kind, then the results into `out`.
void DriveOne(tav::EngineState& state, const tav::PredictionFiles& files,
              const tav::ParsedPlant& plant, const tav::ParsedSoil& soil,
              const tav::ParsedClimate& climate, tav::PredictionResult& out) {
    const int kind = files.climateKind;
    tav::Predict(state, tav::SettingsForKind(kind), tav::RunInputs{&plant, &soil, &climate},
                 tav::RunNames{files.plantName, files.soilName, files.climateName, kind,
                               tav::ClimateKindInfoOf(kind)->periodLabel},
                 out);
}

tav::PredictionFiles FilesOf(const Plant& plant, const Soil& soil, const Climate& climate,
                             int kind) {
    tav::PredictionFiles f;
    f.plantPath = plant.path;
    f.soilPath = soil.path;
    f.climatePath = climate.path;
    f.plantName = plant.name;
    f.soilName = soil.name;
    f.climateName = climate.name;
    f.climateKind = kind;
    return f;
}

// The kind `climate` is run with, checked as the command line checks it: `asked` (0 for none)
// against the kinds the file names itself (its extension and its first line); a disagreement is
// a BadValue with the command line's message.
int KindFor(const Climate& climate, int asked) {
    try {
        return tav::batch::ClimateKindOfFile(climate.path, asked, climate.data->headerKind);
    } catch (const tav::FatalError& e) {
        throw BadValue(e.what());
    } catch (const tav::batch::UsageError&) {
        throw BadValue("the climate file " + climate.path +
                       " names no climate kind (no extension .CML .CMV .CTL .CTV .CWL .CWV, no "
                       "kind on its first line); give kind");
    }
}

// The pool's threads run `Work(thread)` while this thread waits, asking `interrupted` every
// 50 ms; once it says stop, `stop` is set for the workers to see and Interrupted is thrown
// when they have returned. A worker's exception is thrown again here.
void RunOnPool(int threads, const std::function<void(int)>& work, std::atomic<bool>& stop,
               const InterruptCheck& interrupted) {
    tav::batch::ThreadPool pool(threads);
    std::mutex m;
    std::condition_variable done;
    int running = pool.Size();
    std::exception_ptr failure;
    const std::function<void(int)> job = [&](int index) {
        try {
            work(index);
        } catch (...) {
            std::lock_guard lock(m);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
        std::lock_guard lock(m);
        if (--running == 0) done.notify_all();
    };
    bool wasInterrupted = false;
    if (pool.Size() == 0) {
        // No thread could be started: the work is done here, without a way to interrupt it.
        job(0);
    } else {
        pool.Start(job);
        std::unique_lock lock(m);
        while (!done.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; })) {
            if (wasInterrupted) continue;
            lock.unlock();
            if (interrupted && interrupted()) {
                wasInterrupted = true;
                stop = true;
            }
            lock.lock();
        }
        lock.unlock();
        pool.Wait();
    }
    if (failure) std::rethrow_exception(failure);
    if (wasInterrupted) throw Interrupted{};
}

}  // namespace

int JobCount(int jobs) {
    if (jobs > 0) return std::min(jobs, 1024);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

const std::array<const char*, 11>& ItemNames() {
    return tav::map::kItemNames;
}

Plant ReadPlant(const std::string& path) {
    auto data = std::make_shared<PlantData>();
    data->parsed = tav::ParsePlantFile(path);
    Raise(data->parsed.error);
    data->notes = NoteTexts(tav::CutShortNotes(data->parsed));
    Plant p;
    p.path = path;
    p.name = NameOf(path);
    for (const auto& line : data->parsed.identification) p.identification.push_back(line.text);
    p.blocks = data->parsed.blocks;
    tav::EngineState e = FreshState();
    Guarded([&] { tav::ApplyPlant(e, data->parsed); });
    p.nld = e.nld;
    p.potentialRootingDepth = e.potentialRootingDepth;
    p.nominatedHeight = e.nominatedHeight;
    p.optdu = e.optdu;
    p.sumdu = e.sumdu;
    p.petcf = e.petcf;
    p.perennial = e.sumdu == 9999.0f;
    p.data = std::move(data);
    return p;
}

Soil ReadSoil(const std::string& path) {
    auto data = std::make_shared<SoilData>();
    data->parsed = tav::ParseSoilFile(path);
    Raise(data->parsed.error);
    data->notes = NoteTexts(tav::CutShortNotes(data->parsed));
    Soil s;
    s.path = path;
    s.name = NameOf(path);
    if (data->parsed.siteName) {
        s.hasSiteName = true;
        s.siteName = tav::TrimRight(*data->parsed.siteName);
        s.siteName.erase(0, s.siteName.find_first_not_of(' '));
    }
    s.items = data->parsed.items;
    s.data = std::move(data);
    return s;
}

Climate ReadClimate(const std::string& path) {
    auto data = std::make_shared<ClimateData>();
    data->parsed = tav::ParseClimateFile(path);
    Raise(data->parsed.error);
    data->notes = NoteTexts(tav::CutShortNotes(data->parsed.input));
    // Read with the file: the kind a run checks is that of the values read.
    data->headerKind = tav::batch::KindOfHeader(path);
    Climate c;
    c.path = path;
    c.name = NameOf(path);
    c.kind = tav::ClimateKindOfPath(path);
    const tav::ClimateInput& in = data->parsed.input;
    c.siteName = tav::TrimRight(in.siteName);
    c.siteName.erase(0, c.siteName.find_first_not_of(' '));
    for (int p = 0; p < 12; ++p) {
        std::string label = tav::TrimRight(in.periodLabels[p]);
        label.erase(0, label.find_first_not_of(' '));
        c.periods[p] = label;
    }
    c.items = in.items;
    c.data = std::move(data);
    return c;
}

void CheckKind(int kind) {
    if (kind < 1 || kind > 6)
        throw BadValue("kind " + std::to_string(kind) +
                       ": not a climate kind (1 to 6, or CML, CMV, CTL, CTV, CWL, CWV)");
}

int ParseKind(const std::string& text) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '6') return text[0] - '0';
    std::string ext = text;
    if (!ext.empty() && ext[0] != '.') ext.insert(ext.begin(), '.');
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (int k = 1; k <= 6; ++k)
        if (ext == tav::ClimateKindInfoOf(k)->extension) return k;
    throw BadValue("kind " + text +
                   ": not a climate kind (1 to 6, or CML, CMV, CTL, CTV, CWL, CWV)");
}

int SchemaVersion() {
    return tav::json::kSchemaVersion;
}

const tav::PredictionResult& Predict(const Plant& plant, const Soil& soil, const Climate& climate,
                                     int kind) {
    const int k = KindFor(climate, kind);
    // The state and the result keep their storage from call to call: a call allocates nothing
    // once the thread has made a run of the same size.
    thread_local tav::EngineState state;
    thread_local tav::PredictionResult result;
    state = FreshState();
    Guarded([&] {
        tav::Predict(state, tav::SettingsForKind(k),
                     tav::RunInputs{&plant.data->parsed, &soil.data->parsed, &climate.data->parsed},
                     tav::RunNames{plant.name, soil.name, climate.name, k,
                                   tav::ClimateKindInfoOf(k)->periodLabel},
                     result);
    });
    // As the command line adds them: the plant's, the soil's and the climate's.
    for (const std::string& note : plant.data->notes) result.warnings.push_back(note);
    for (const std::string& note : soil.data->notes) result.warnings.push_back(note);
    for (const std::string& note : climate.data->notes) result.warnings.push_back(note);
    return result;
}

std::string PredictJson(const Plant& plant, const Soil& soil, const Climate& climate, int kind) {
    std::string out;
    tav::json::AppendResult(out, Predict(plant, soil, climate, kind));
    return out;
}

// --- Batch -------------------------------------------------------------------------------------

namespace {

// The tables by their names in `tav batch --table`.
const std::vector<std::pair<std::string, tav::csv::Table>>& Tables() {
    static const std::vector<std::pair<std::string, tav::csv::Table>> t = {
        {"seasons", tav::csv::Table::Seasons},
        {"calendar", tav::csv::Table::Calendar},
        {"runs", tav::csv::Table::Runs},
    };
    return t;
}

}  // namespace

std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    for (const auto& [name, table] : Tables()) names.push_back(name);
    return names;
}

BatchResult PredictBatch(const std::vector<BatchRun>& runs, int kind, int jobs,
                         const std::string& tableName, const InterruptCheck& interrupted) {
    const auto named = std::find_if(Tables().begin(), Tables().end(),
                                    [&](const auto& t) { return t.first == tableName; });
    if (named == Tables().end()) {
        std::string known;
        for (const auto& [name, t] : Tables()) known += (known.empty() ? "" : ", ") + name;
        throw BadValue("table \"" + tableName + "\" is none of " + known);
    }
    const tav::csv::Table table = named->second;
    BatchResult out;
    out.csv = std::string(tav::csv::Header(table));
    if (runs.empty()) return out;
    // Every run's kind is known before any is made (the files of a run are made as it is made:
    // a long batch holds no list of them).
    // Each climate's kind is checked once, before any run.
    std::unordered_map<const ClimateData*, int> kinds;
    for (const BatchRun& r : runs)
        if (!kinds.count(r.climate->data.get()))
            kinds[r.climate->data.get()] = KindFor(*r.climate, kind);
    const auto files = [&](std::size_t r) {
        return FilesOf(*runs[r].plant, *runs[r].soil, *runs[r].climate,
                       kinds.at(runs[r].climate->data.get()));
    };

    // Chunks of consecutive runs, each with the state the runs before it leave: a replay of what
    // carries over (the plant and soil files), which only a change of either alters.
    const int threads = JobCount(jobs);
    const std::size_t n = runs.size();
    const std::size_t chunkRuns = std::clamp<std::size_t>(n / (threads * 8u), 8, 2048);
    struct Chunk {
        std::size_t first = 0, last = 0;  // [first, last)
        tav::EngineState start;
        std::string csv;
        std::vector<std::string> errors;
    };
    std::vector<Chunk> chunks((n + chunkRuns - 1) / chunkRuns);
    tav::EngineState state = FreshState();
    const PlantData* plant = nullptr;
    const SoilData* soil = nullptr;
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        Chunk& c = chunks[k];
        c.first = k * chunkRuns;
        c.last = std::min(n, c.first + chunkRuns);
        c.start = state;
        if (c.last == n) break;
        for (std::size_t r = c.first; r < c.last; ++r) {
            if (runs[r].plant->data.get() == plant && runs[r].soil->data.get() == soil) continue;
            plant = runs[r].plant->data.get();
            soil = runs[r].soil->data.get();
            tav::ReplayCarryOver(state, files(r), plant->parsed, soil->parsed, nullptr);
        }
    }

    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    const auto work = [&](int) {
        tav::PredictionResult result;
        for (;;) {
            if (stop) return;
            const std::size_t k = next.fetch_add(1);
            if (k >= chunks.size()) return;
            Chunk& c = chunks[k];
            for (std::size_t r = c.first; r < c.last && !stop; ++r) {
                const BatchRun& one = runs[r];
                const long long number = static_cast<long long>(r) + 1;
                const tav::PredictionFiles f = files(r);
                try {
                    DriveOne(c.start, f, one.plant->data->parsed, one.soil->data->parsed,
                             one.climate->data->parsed, result);
                    tav::csv::AppendRows(c.csv, table, number, result);
                } catch (const tav::FatalError& e) {
                    // The run keeps what it changed before it failed, as in a command-line batch.
                    tav::csv::AppendErrorRows(c.csv, table, number, f);
                    c.errors.push_back(ToFileError(e).what());
                }
            }
        }
    };
    RunOnPool(std::min<int>(threads, static_cast<int>(chunks.size())), work, stop, interrupted);
    std::size_t size = out.csv.size();
    for (const Chunk& c : chunks) size += c.csv.size();
    out.csv.reserve(size);
    for (Chunk& c : chunks) {
        out.csv += c.csv;
        for (auto& e : c.errors) out.errors.push_back(std::move(e));
    }
    return out;
}

namespace {

// The files of a run list, as `tav batch --run-list` takes them: each read once, and a file that
// cannot be read kept with its failure, which fails the runs that read it (not the batch).
std::shared_ptr<PlantData> ListedPlant(const std::string& path) {
    auto data = std::make_shared<PlantData>();
    data->parsed = tav::ParsePlantFile(path);
    return data;
}

std::shared_ptr<SoilData> ListedSoil(const std::string& path) {
    auto data = std::make_shared<SoilData>();
    data->parsed = tav::ParseSoilFile(path);
    return data;
}

std::shared_ptr<ClimateData> ListedClimate(const std::string& path) {
    auto data = std::make_shared<ClimateData>();
    data->parsed = tav::ParseClimateFile(path);
    data->headerKind = tav::batch::KindOfHeader(path);
    return data;
}

// The kind the climate names of a run list agree on by their extensions; BadValue when they do
// not (or name none), since the list itself does not say.
int KindOfNames(const std::string& path, const std::vector<std::string>& climates) {
    int kind = 0;
    for (const std::string& name : climates) {
        const int k = tav::ClimateKindOfPath(name);
        if (k == 0 || (kind != 0 && k != kind))
            throw BadValue("the run list " + path +
                           " names climates of no one kind by their extensions (\"" + name +
                           "\"); give kind");
        kind = k;
    }
    return kind;
}

}  // namespace

BatchResult PredictRunList(const std::string& path, const std::string& plantDir, int kind, int jobs,
                           const std::string& table, const InterruptCheck& interrupted) {
    if (kind != 0) CheckKind(kind);
    // The distinct names of each column in the order of their first use, and each run's.
    std::vector<std::string> names[3];
    std::vector<std::array<int, 3>> lines;
    Guarded([&] {
        std::map<std::string, int, std::less<>> known[3];
        tav::RunListFile file(path, tav::kNoSizeLimit);
        for (std::string line; file.NextRun(line);) {
            std::array<int, 3> run{};
            for (int k = 0; k < 3; ++k) {
                const std::string_view field = tav::RunListField(line, k);
                auto found = known[k].find(field);
                if (found == known[k].end()) {
                    found = known[k].emplace(std::string(field), names[k].size()).first;
                    names[k].emplace_back(field);
                }
                run[static_cast<std::size_t>(k)] = found->second;
            }
            lines.push_back(run);
        }
        return 0;
    });
    if (lines.empty()) return PredictBatch({}, kind, jobs, table, interrupted);
    if (kind == 0) kind = KindOfNames(path, names[2]);

    // The files as the command line finds them: plants in `plantDir`, soils in SOILS/, climates
    // in the folder of the kind; names checked column by column, and each climate's own kind
    // against the list's before any run.
    std::string dir = plantDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string climateDir = tav::ClimateDirectory(*tav::ClimateKindInfoOf(kind));
    static constexpr const char* kWhat[] = {"plant", "soil", "climate"};
    for (int k = 0; k < 3; ++k)
        for (const std::string& name : names[k])
            if (name.find('\0') != std::string::npos) {
                const std::string why = std::string("a ") + kWhat[k] +
                                        " name holds a NUL byte (\"" + name +
                                        "\"); the run list is damaged";
                throw FileError(path + ": " + why, path, 0, why);
            }
    std::vector<Plant> plants(names[0].size());
    std::vector<Soil> soils(names[1].size());
    std::vector<Climate> climates(names[2].size());
    for (std::size_t i = 0; i < plants.size(); ++i) {
        Plant& p = plants[i];
        p.path = dir + names[0][i];
        p.name = tav::TrimRight(tav::batch::BaseName(p.path));
        p.data = ListedPlant(p.path);
    }
    for (std::size_t i = 0; i < soils.size(); ++i) {
        Soil& s = soils[i];
        s.path = tav::kSoilDirectory + names[1][i];
        s.name = tav::TrimRight(tav::batch::BaseName(s.path));
        s.data = ListedSoil(s.path);
    }
    for (std::size_t i = 0; i < climates.size(); ++i) {
        Climate& c = climates[i];
        c.path = climateDir + names[2][i];
        c.name = tav::TrimRight(tav::batch::BaseName(c.path));
        c.kind = tav::ClimateKindOfPath(c.path);
        c.data = ListedClimate(c.path);
        Guarded([&] { return tav::batch::ClimateKindOfFile(c.path, kind, c.data->headerKind); });
    }
    std::vector<BatchRun> runs;
    runs.reserve(lines.size());
    for (const auto& [plant, soil, climate] : lines)
        runs.push_back({&plants[static_cast<std::size_t>(plant)],
                        &soils[static_cast<std::size_t>(soil)],
                        &climates[static_cast<std::size_t>(climate)]});
    lines = {};
    return PredictBatch(runs, kind, jobs, table, interrupted);
}

// --- Grid --------------------------------------------------------------------------------------

namespace {}  // namespace

void PredictGrid(const Plant& plant, const GridSoils& soils, const GridInput& in, GridOutput& out,
                 int jobs, const InterruptCheck& interrupted) {
    namespace m = tav::map;
    CheckKind(in.kind);
    const tav::ClimateKindInfo& info = *tav::ClimateKindInfoOf(in.kind);
    if (in.start < 1 || in.start > info.periodsPerYear)
        throw BadValue("start " + std::to_string(in.start) + " is not a period of kind " +
                       std::to_string(in.kind) + " (1 to " + std::to_string(info.periodsPerYear) +
                       ")");
    if (in.kind == 2 && in.start != 1)
        throw BadValue("kind 2 (monthly averages) always starts in period 1");
    std::array<bool, 11> present{};
    for (int i = 0; i < 11; ++i) {
        present[i] = in.items[i] != nullptr;
        const bool optional = i == m::kIrrig || i == m::kFlood || i == m::kDaylength;
        if (!present[i] && !optional)
            throw BadValue(std::string("the item \"") + m::kItemNames[i] + "\" is missing");
    }
    if (!present[m::kDaylength] && !in.latitude)
        throw BadValue("without a \"daylength\" item the latitude must be given");

    if (soils.soils.empty()) throw BadValue("no soil given");
    if (!soils.byClass.empty() && !in.soilClass)
        throw BadValue("soils by class need the soil class of each cell");

    const m::ClimateFrame frame = m::MakeClimateFrame(in.kind, in.start, present);
    // The soils' files, each run once against a climate any file can be run against, so that a
    // fault (and a perennial plant) is found before the cells.
    m::SoilTable table;
    table.byClass = soils.byClass;
    std::vector<m::CellRunStart> runs;  // what every cell of a soil shares
    for (const Soil* soil : soils.soils) {
        table.soils.push_back({soil->path, soil->name});
        tav::PredictionFiles f;
        f.plantPath = plant.path;
        f.soilPath = soil->path;
        f.plantName = plant.name;
        f.soilName = soil->name;
        f.climateName = "GRID" + std::string(info.extension);
        f.climateKind = in.kind;
        Guarded([&] {
            runs.push_back(m::PrepareCellRuns(f, plant.data->parsed, soil->data->parsed, frame));
        });
        if (runs.back().perennial) throw BadValue(m::PerennialPlantMessage(plant.path));
    }

    const std::size_t cells = static_cast<std::size_t>(in.height * in.width);
    constexpr std::size_t kChunk = 256;
    const std::size_t chunks = (cells + kChunk - 1) / kChunk;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex warningsLock;
    m::MapWarnings warnings;
    const auto work = [&](int) {
        m::CellScratch scratch;  // the result's storage and the state serve every cell
        m::CellValues& values = scratch.values;
        tav::ParsedClimate& climate = scratch.climate;
        const tav::PredictionResult& r = scratch.result;
        m::MapWarnings w;
        while (!stop) {
            const std::size_t k = next.fetch_add(1);
            if (k >= chunks) break;
            const std::size_t to = std::min(cells, (k + 1) * kChunk);
            for (std::size_t c = k * kChunk; c < to; ++c) {
                for (int i = 0; i < 11; ++i) {
                    if (!in.items[i]) continue;
                    if (in.single[i]) {
                        const float* v = static_cast<const float*>(in.items[i]) + c;
                        for (int p = 0; p < 12; ++p) values[i * 12 + p] = v[p * cells];
                    } else {
                        const double* v = static_cast<const double*>(in.items[i]) + c;
                        for (int p = 0; p < 12; ++p) values[i * 12 + p] = v[p * cells];
                    }
                }
                double lat = NAN;
                if (in.latitude)
                    lat = in.latitudePerCell ? in.latitude[c]
                                             : in.latitude[c / static_cast<std::size_t>(in.width)];
                // As tav map takes them: nodata anywhere wins over a class the table lacks.
                int soil = 0;
                m::CellFault fault = m::kCellOk;
                if (in.soilClass) {
                    const double cls = in.soilClass[c];
                    if (std::isnan(cls)) {
                        fault = m::kCellNodata;
                    } else {
                        soil = m::SoilIndexOf(table, cls);
                        if (soil < 0) fault = m::kCellSoilClass;
                    }
                }
                if (fault == m::kCellOk) {
                    fault = m::CellClimate(frame, values, lat, climate.input, &scratch.dayLengths);
                } else if (fault == m::kCellSoilClass) {
                    if (m::CellClimate(frame, values, NAN, climate.input) == m::kCellNodata)
                        fault = m::kCellNodata;
                    const double cls = in.soilClass[c];
                    if (fault == m::kCellSoilClass && std::isfinite(cls) &&
                        cls == std::floor(cls) && std::fabs(cls) < 9e15)
                        ++w.unknownClasses[static_cast<long long>(cls)];
                }
                m::CellBandValues bands = m::NodataBands();
                float windowSize = NAN, windowMask = NAN;
                if (fault == m::kCellOk) {
                    // Every cell goes on from its soil's start, as from a fresh engine.
                    fault = m::PredictCell(runs[soil], plant.data->parsed,
                                           soils.soils[soil]->data->parsed, scratch);
                    bands = m::CellBands(r, in.kind, in.start);
                    if (fault == m::kCellSoilStopped) {
                        windowSize = windowMask = 0;
                    } else {
                        const tav::render::SowingWindow window =
                            tav::render::SowingWindowOf(r.lgs, r.ovlr);
                        windowSize = static_cast<float>(window.size);
                        windowMask = static_cast<float>(window.mask);
                    }
                }
                if (fault == m::kCellSoilStopped) ++w.stoppedBySoil[soils.soils[soil]->path];
                if (fault != m::kCellOk) ++w.cells[fault];
                for (int s = 0; s < 12; ++s) {
                    const float lgs = bands[s], ovlr = bands[12 + s];
                    out.lgs[s * cells + c] = lgs == m::kNodata ? NAN : lgs;
                    out.ovlr[s * cells + c] = ovlr == m::kNodata ? NAN : ovlr;
                }
                const float start = bands[m::kBandBestStart], best = bands[m::kBandBestOvlr];
                out.bestStart[c] = start == m::kNodata ? NAN : start;
                out.bestOvlr[c] = best == m::kNodata ? NAN : best;
                out.windowSize[c] = windowSize;
                out.windowMask[c] = windowMask;
            }
        }
        std::lock_guard lock(warningsLock);
        warnings.Add(w);
    };
    const int threads =
        static_cast<int>(std::min<std::size_t>(JobCount(jobs), std::max<std::size_t>(chunks, 1)));
    Guarded([&] { RunOnPool(threads, work, stop, interrupted); });
    out.warnings = m::WarningText(warnings);
}

}  // namespace tavpy
