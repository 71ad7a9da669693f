#include "tav/map/map_run.h"

#include <gdal_priv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "batch/fingerprint.h"
#include "batch/names.h"
#include "batch/progress.h"
#include "batch/thread_pool.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "tav/engine/file_run.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction.h"
#include "tav/engine/run_driver.h"
#include "tav/engine/soil.h"
#include "tav/map/cell_bands.h"
#include "tav/map/cell_climate.h"
#include "tav/map/cell_run.h"
#include "tav/map/latitude.h"
#include "tav/map/legend.h"
#include "tav/map/manifest.h"
#include "tav/map/map_files.h"
#include "tav/map/map_warnings.h"
#include "tav/map/output_set.h"
#include "tav/map/outputs.h"
#include "tav/map/pieces.h"
#include "tav/map/provenance.h"
#include "tav/map/soil_grid.h"
#include "tav/map/task_group.h"
#include "tav/map/units.h"

namespace tav::map {

namespace fs = std::filesystem;

std::pair<int, int> ShardRows(int height, int shard, int shards) {
    const long long blocks = (height + kShardBlockRows - 1) / kShardBlockRows;
    const long long first = blocks * (shard - 1) / shards;
    const long long last = blocks * shard / shards;
    return {static_cast<int>(std::min<long long>(height, first * kShardBlockRows)),
            static_cast<int>(std::min<long long>(height, last * kShardBlockRows))};
}

namespace {

// Everything the cells of one map share; read-only while the workers run.
struct MapState {
    GridManifest manifest;
    std::vector<std::pair<int, InputRaster>> items;  // item index, its raster
    std::vector<UnitConversion> units;               // by position in items
    std::optional<InputRaster> soilGrid;
    SoilTable soils;                      // one entry for --soil
    std::vector<PredictionFiles> files;   // by soil index
    ParsedPlant plant;                    // read once for every cell
    std::vector<ParsedSoil> parsedSoils;  // by soil index
    // What every cell of a soil shares: the plant's and the soil's part of its run, from a fresh
    // engine, and the names its result gives the run (by soil index).
    std::vector<CellRunStart> runs;
    ClimateFrame frame;
    std::unique_ptr<LatitudeFinder> latitudes;
    GridInfo inputGrid;
    std::string gridPath;  // the raster whose grid is the reference
    Window window;         // of the input grid that the map covers
    std::string plantBase;
    int jobs = 1;
    std::unique_ptr<RecordInputs> record;  // --years: the items' rasters over the years
};

// The buffers of one block of cells.
struct Block {
    Window input;  // input grid coordinates
    int year = 0;  // of a record (0-based)
    // By position in MapState::items: the twelve values of a cell side by side (cell c from
    // 12 c), so that a cell's climate is read from eleven short runs.
    std::vector<std::vector<double>> items;
    std::vector<double> soilClass;
    std::vector<double> latitude;
    std::vector<float> bands;  // band-major
    std::vector<uint8_t> fault;
    std::vector<int> soilIndex;
};

void OpenInputs(MapState& st, const MapOptions& o) {
    st.manifest = ReadManifest(o.grid);
    if (o.years.Any()) {
        if (st.manifest.kind % 2 == 0)
            throw UsageError("--years takes a grid of actual years (kind 1, 3 or 5), not kind " +
                             std::to_string(st.manifest.kind) + " of long-term averages");
        st.record = std::make_unique<RecordInputs>(o.years);
    } else {
        for (const auto& src : st.manifest.items)
            if (src && HasYearPattern(src->path))
                throw UsageError(o.grid + ": the raster \"" + src->path +
                                 "\" names years: give --years FIRST-LAST");
    }
    std::array<bool, 11> present{};
    for (int i = 0; i < 11; ++i) {
        const auto& src = st.manifest.items[i];
        if (!src) continue;
        present[i] = true;
        const std::string label = std::string("\"") + kItemNames[i] + "\"";
        if (st.record)
            st.items.emplace_back(i, st.record->OpenItem(*src, label, o.allowRemote));
        else
            st.items.emplace_back(i, InputRaster(src->periodPaths.empty()
                                                     ? std::vector<std::string>{src->resolvedPath}
                                                     : src->periodPaths,
                                                 12, label, src->variable, o.allowRemote));
        const InputRaster& raster = st.items.back().second;
        st.units.push_back(ConversionFor(i,
                                         src->units.empty() ? raster.DeclaredUnits() : src->units,
                                         st.manifest.kind, st.manifest.start, raster.Path()));
    }
    st.inputGrid = st.items.front().second.Grid();
    st.gridPath = st.items.front().second.Path();
    for (const auto& [i, raster] : st.items) raster.CheckSameGrid(st.inputGrid, st.gridPath);
    st.frame = MakeClimateFrame(st.manifest.kind, st.manifest.start, present);
    if (!present[kDaylength])
        st.latitudes = std::make_unique<LatitudeFinder>(st.inputGrid, st.gridPath);

    if (!o.soilGrid.empty()) {
        st.soilGrid.emplace(std::vector<std::string>{o.soilGrid}, 1, "soil class", "",
                            o.allowRemote);
        st.soilGrid->CheckSameGrid(st.inputGrid, st.gridPath);
        st.soils = ReadSoilTable(o.soilTable);
    } else {
        st.soils.soils.push_back(SoilChoiceFor(o.soil));
    }
}

void CheckFiles(MapState& st, const MapOptions& o) {
    const ClimateKindInfo& kind = *ClimateKindInfoOf(st.manifest.kind);
    st.plant = ParsePlantFile(o.plant);
    for (const SoilChoice& soil : st.soils.soils) {
        PredictionFiles f;
        f.plantPath = o.plant;
        f.soilPath = soil.path;
        f.climatePath = o.grid;
        f.plantName = fs::path(o.plant).filename().string();
        f.soilName = soil.name;
        f.climateName = "GRID" + std::string(kind.extension);
        f.climateKind = st.manifest.kind;
        st.parsedSoils.push_back(ParseSoilFile(soil.path));
        st.runs.push_back(PrepareCellRuns(f, st.plant, st.parsedSoils.back(), st.frame));
        if (st.runs.back().perennial) throw FatalError(PerennialPlantMessage(o.plant));
        st.files.push_back(f);
    }
}

// Reads item k of the block's cells (of year `year` of a record), in its units: the twelve
// values of each cell side by side.
void ReadItem(MapState& st, std::size_t k, const Window& w, int year, std::vector<double>& out) {
    const ItemSource& src = *st.manifest.items[st.items[k].first];
    const UnitConversion& u = st.units[k];
    const double* mul = u.identity ? nullptr : u.mul.data();
    const double* add = u.identity ? nullptr : u.add.data();
    if (!st.record) {
        st.items[k].second.ReadByCell(w, src.scale, src.offset, mul, add, out);
        return;
    }
    thread_local std::vector<double> bands;
    st.record->Read(k, st.items[k].second, w, year, src.scale, src.offset, bands);
    const std::size_t cells = static_cast<std::size_t>(w.Cells());
    out.resize(cells * 12);
    for (int p = 0; p < 12; ++p) {
        const double* v = bands.data() + p * cells;
        double* to = out.data() + p;
        if (mul)
            for (std::size_t c = 0; c < cells; ++c) to[c * 12] = v[c] * mul[p] + add[p];
        else
            for (std::size_t c = 0; c < cells; ++c) to[c * 12] = v[c];
    }
}

// Predicts the cells [from, to) of the block.
void ComputeCells(const MapState& st, Block& b, std::size_t from, std::size_t to) {
    const std::size_t cells = static_cast<std::size_t>(b.input.Cells());
    // A thread's buffers, kept from chunk to chunk: the result's storage serves every cell, the
    // state is set to the soil's start for every cell (each cell starts afresh).
    thread_local CellScratch scratch;
    CellValues& values = scratch.values;
    values.fill(NAN);
    ParsedClimate& climate = scratch.climate;
    for (std::size_t c = from; c < to; ++c) {
        for (std::size_t k = 0; k < st.items.size(); ++k) {
            const double* v = b.items[k].data() + c * 12;
            std::copy(v, v + 12, values.begin() + st.items[k].first * 12);
        }
        CellBandValues out = NodataBands();
        int soil = 0;
        CellFault fault = kCellOk;
        if (st.soilGrid) {
            const double cls = b.soilClass[c];
            if (std::isnan(cls)) {
                fault = kCellNodata;
            } else {
                soil = SoilIndexOf(st.soils, cls);
                if (soil < 0) fault = kCellSoilClass;
            }
        }
        if (fault == kCellOk) {
            const double lat = st.latitudes ? b.latitude[c] : NAN;
            const CellFault climateFault =
                CellClimate(st.frame, values, lat, climate.input, &scratch.dayLengths);
            // Nodata anywhere wins over an unknown class, so that nodata stays nodata.
            fault = climateFault;
        } else if (fault == kCellSoilClass) {
            const CellFault climateFault = CellClimate(st.frame, values, NAN, climate.input);
            if (climateFault == kCellNodata) fault = kCellNodata;
        }
        if (fault == kCellOk) {
            fault = PredictCell(st.runs[soil], st.plant, st.parsedSoils[soil], scratch);
            out = CellBands(scratch.result, st.manifest.kind, st.manifest.start);
        }
        for (int band = 0; band < kBandCount; ++band) b.bands[band * cells + c] = out[band];
        b.fault[c] = fault;
        b.soilIndex[c] = soil;
    }
}

// The cells a thread takes at a time.
constexpr std::size_t kChunk = 256;

// The blocks of a map in flight at once: the one being written, the one being predicted and the
// one being read.
constexpr std::size_t kSlots = 3;

// Reads and predicts the blocks of a map on the pool's threads, in order, while the caller
// writes each finished block: a block's items are read by tasks of their own (each raster by
// one thread at a time), and once its last item is in its cells are predicted in chunks. The
// cells are independent, so the result is the same for any number of threads; the caller takes
// the blocks in order, and the first failure (by block, then by cell) ends the map.
class BlockPipeline {
  public:
    // The blocks of `inputs`, each once for every one of `years` (a record's, in year order):
    // unit k is block k / years in year k % years.
    BlockPipeline(MapState& st, batch::ThreadPool& pool, std::vector<Window> inputs,
                  std::size_t years)
        : st_(st), inputs_(std::move(inputs)), years_(years), tasks_(&pool) {
        for (std::size_t i = 0; i < st.items.size() + (st.soilGrid ? 1 : 0); ++i)
            rasterLocks_.push_back(std::make_unique<std::mutex>());
        for (std::size_t k = 0; k < std::min(kSlots, Units()); ++k) Submit(k);
    }
    std::size_t Units() const { return inputs_.size() * years_; }
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;
    ~BlockPipeline() {
        // Left early (a block failed, or could not be written): the tasks still queued do
        // nothing, and tasks_ waits for those running.
        cancelled_ = true;
    }

    // Block k (the blocks are taken in order), read and predicted; FatalError from its reading
    // or its cells.
    Block& Take(std::size_t k) {
        Slot& s = slots_[k % kSlots];
        std::unique_lock lock(m_);
        done_.wait(lock, [&] { return s.done; });
        if (s.readFailure) std::rethrow_exception(s.readFailure);
        if (s.cellFailedAt < s.cells) throw FatalError(s.cellFailure);
        return s.block;
    }
    // Block k is written: its buffers take block k + kSlots.
    void ReleaseBlock(std::size_t k) {
        if (k + kSlots < Units()) Submit(k + kSlots);
    }

  private:
    struct Slot {
        Block block;
        std::size_t cells = 0;
        // Under m_:
        std::size_t readsLeft = 0, chunksLeft = 0;
        bool done = false;
        std::size_t readFailedAt = 0;
        std::exception_ptr readFailure;
        std::size_t cellFailedAt = 0;
        std::string cellFailure;
        std::atomic<bool> stop{false};  // a chunk failed: the others are left
    };

    void Submit(std::size_t k) {
        Slot& s = slots_[k % kSlots];
        Block& b = s.block;
        b.input = inputs_[k / years_];
        b.year = static_cast<int>(k % years_);
        s.cells = static_cast<std::size_t>(b.input.Cells());
        b.bands.assign(s.cells * kBandCount, kNodata);
        b.fault.assign(s.cells, kCellOk);
        b.soilIndex.assign(s.cells, 0);
        b.items.resize(st_.items.size());
        // The latitudes on this thread: a coordinate transformation belongs to the thread that
        // made it.
        std::exception_ptr latitudeFailure;
        try {
            if (st_.latitudes) st_.latitudes->Find(b.input, b.latitude);
        } catch (...) {
            latitudeFailure = std::current_exception();
        }
        const std::size_t reads = rasterLocks_.size();
        {
            std::lock_guard lock(m_);
            s.done = false;
            s.readsLeft = reads;
            s.readFailure = latitudeFailure;
            s.readFailedAt = reads;  // the latitudes come after the rasters
            s.cellFailedAt = s.cells;
            s.cellFailure.clear();
            s.stop = false;
        }
        if (reads == 0) {
            ReadDone(s, 0, nullptr);
            return;
        }
        for (std::size_t i = 0; i < reads; ++i) tasks_.RunTask([this, &s, i] { Read(s, i); });
    }

    void Read(Slot& s, std::size_t i) {
        std::exception_ptr failure;
        try {
            if (!cancelled_) {
                std::lock_guard lock(*rasterLocks_[i]);
                Block& b = s.block;
                if (i < st_.items.size())
                    ReadItem(st_, i, b.input, b.year, b.items[i]);
                else
                    st_.soilGrid->Read(b.input, 1, 0, b.soilClass);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        ReadDone(s, i, std::move(failure));
    }

    void ReadDone(Slot& s, std::size_t i, std::exception_ptr failure) {
        std::size_t chunks = 0;
        {
            std::lock_guard lock(m_);
            if (failure && (!s.readFailure || i < s.readFailedAt)) {
                s.readFailure = std::move(failure);
                s.readFailedAt = i;
            }
            if (s.readsLeft > 0) --s.readsLeft;
            if (s.readsLeft > 0) return;
            if (s.readFailure || cancelled_ || s.cells == 0) {
                s.done = true;
                done_.notify_all();
                return;
            }
            chunks = (s.cells + kChunk - 1) / kChunk;
            s.chunksLeft = chunks;
        }
        std::size_t c = 0;
        try {
            for (; c < chunks; ++c)
                tasks_.RunTask([this, &s, from = c * kChunk] { PredictChunk(s, from); });
        } catch (...) {
            // Out of memory for a task: the chunks not handed out end the block with the failure.
            std::lock_guard lock(m_);
            s.stop = true;
            if (!s.readFailure) s.readFailure = std::current_exception();
            s.chunksLeft -= chunks - c;
            if (s.chunksLeft == 0) {
                s.done = true;
                done_.notify_all();
            }
        }
    }

    void PredictChunk(Slot& s, std::size_t from) {
        std::string failure;
        bool failed = false;
        try {
            if (!cancelled_ && !s.stop)
                ComputeCells(st_, s.block, from, std::min(s.cells, from + kChunk));
        } catch (const std::exception& e) {
            failure = e.what();
            failed = true;
        } catch (...) {
            failure = "a cell's prediction failed";
            failed = true;
        }
        if (failed) s.stop = true;
        // The block is done when its last chunk is, whatever became of the others.
        std::lock_guard lock(m_);
        if (failed && from < s.cellFailedAt) {
            s.cellFailedAt = from;
            s.cellFailure = std::move(failure);
        }
        if (--s.chunksLeft == 0) {
            s.done = true;
            done_.notify_all();
        }
    }

    MapState& st_;
    const std::vector<Window> inputs_;
    const std::size_t years_;
    std::vector<std::unique_ptr<std::mutex>> rasterLocks_;  // the items' rasters, the soil grid
    std::array<Slot, kSlots> slots_;
    std::mutex m_;
    std::condition_variable done_;
    std::atomic<bool> cancelled_{false};
    TaskGroup tasks_;  // last: waits for the tasks before the slots go
};

void Tally(const MapState& st, const Block& b, MapWarnings& w) {
    for (std::size_t c = 0; c < b.fault.size(); ++c) {
        const uint8_t f = b.fault[c];
        if (f == kCellOk) continue;
        ++w.cells[f];
        if (f == kCellSoilClass) {
            const double cls = b.soilClass[c];
            if (std::isfinite(cls) && cls == std::floor(cls) && std::fabs(cls) < 9e15)
                ++w.unknownClasses[static_cast<long long>(cls)];
        } else if (f == kCellSoilStopped) {
            ++w.stoppedBySoil[st.soils.soils[b.soilIndex[c]].path];
        }
    }
}

Window CheckedWindow(const MapOptions& o, const GridInfo& grid) {
    if (!o.window) return {0, 0, grid.width, grid.height};
    const Window w = *o.window;
    if (w.x0 < 0 || w.y0 < 0 || w.width <= 0 || w.height <= 0 ||
        static_cast<long long>(w.x0) + w.width > grid.width ||
        static_cast<long long>(w.y0) + w.height > grid.height)
        throw UsageError("--window " + std::to_string(w.x0) + "," + std::to_string(w.y0) + "," +
                         std::to_string(w.width) + "," + std::to_string(w.height) +
                         " does not lie within the grid of " + std::to_string(grid.width) + " x " +
                         std::to_string(grid.height) + " cells");
    return w;
}

std::string FingerprintOf(const MapState& st, const MapOptions& o) {
    batch::Fingerprint fp;
    fp.Add("tav map 1");
    for (const std::string* s : {&o.plant, &o.soil, &o.soilGrid, &o.soilTable, &o.grid}) fp.Add(*s);
    fp.AddFile(o.plant);
    fp.AddFile(o.grid);
    if (!o.soilTable.empty()) fp.AddFile(o.soilTable);
    for (const SoilChoice& s : st.soils.soils) fp.AddFile(s.path);
    for (int v : {st.window.x0, st.window.y0, st.window.width, st.window.height, o.shards})
        fp.AddNumber(v);
    auto addRaster = [&](const InputRaster& r) {
        fp.Add(r.Path());
        std::error_code ec;
        const auto size = fs::file_size(r.Path(), ec);
        fp.AddNumber(ec ? -1.0 : static_cast<double>(size));
        fp.AddNumber(r.Grid().width);
        fp.AddNumber(r.Grid().height);
        for (double g : r.Grid().geotransform) fp.AddNumber(g);
        fp.Add(r.Grid().crsWkt);
    };
    for (const auto& [i, r] : st.items) addRaster(r);
    if (st.soilGrid) addRaster(*st.soilGrid);
    if (st.record) {
        for (int v : {o.years.first, o.years.last, o.perYear ? 1 : 0}) fp.AddNumber(v);
        for (std::size_t k = 0; k < st.items.size(); ++k)
            for (const std::string& f : st.record->Files(k)) {
                fp.Add(f);
                std::error_code ec;
                const auto size = fs::file_size(f, ec);
                fp.AddNumber(ec ? -1.0 : static_cast<double>(size));
            }
    }
    return fp.Hex();
}

std::string ProvenanceOf(const MapState& st, const MapOptions& o, batch::ThreadPool& pool) {
    ProvenanceOptions p;
    p.plant = o.plant;
    p.soil = o.soil;
    p.soilGrid = o.soilGrid;
    p.soilTable = o.soilTable;
    p.grid = o.grid;
    p.kind = st.manifest.kind;
    p.start = st.manifest.start;
    p.firstYear = o.years.first;
    p.lastYear = o.years.last;
    if (o.window) {
        p.hasWindow = true;
        p.window[0] = o.window->x0;
        p.window[1] = o.window->y0;
        p.window[2] = o.window->width;
        p.window[3] = o.window->height;
    }
    std::vector<ProvenanceInput> inputs = {{"plant", o.plant}, {"manifest", o.grid}};
    if (!o.soilTable.empty()) inputs.push_back({"soil table", o.soilTable});
    for (const SoilChoice& soil : st.soils.soils) inputs.push_back({"soil", soil.path});
    if (st.soilGrid)
        for (const std::string& f : st.soilGrid->Files()) inputs.push_back({"soil grid", f});
    // A record's items read the files of every year.
    auto filesOf = [&](std::size_t k, bool remote) {
        const InputRaster& r = st.items[k].second;
        if (st.record) return remote ? st.record->RemoteNames(k) : st.record->Files(k);
        return remote ? r.RemoteNames() : r.Files();
    };
    for (std::size_t k = 0; k < st.items.size(); ++k)
        for (const std::string& f : filesOf(k, false))
            inputs.push_back({kItemNames[st.items[k].first], f});
    for (std::size_t k = 0; k < st.items.size(); ++k)
        for (const std::string& f : filesOf(k, true))
            inputs.push_back({kItemNames[st.items[k].first], f, true});
    if (st.soilGrid)
        for (const std::string& f : st.soilGrid->RemoteNames())
            inputs.push_back({"soil grid", f, true});
    return ProvenanceJson(p, st.manifest.text, inputs, &pool);
}

// An output must never replace one of the map's own inputs (an OUTDIR that is the folder of the
// rasters, with a raster that has an output's name).
void CheckOutputsSpareInputs(const MapState& st, const MapOptions& o,
                             const std::vector<std::string>& outputs) {
    std::vector<std::string> inputs = {o.plant, o.grid};
    if (!o.soilTable.empty()) inputs.push_back(o.soilTable);
    for (const SoilChoice& soil : st.soils.soils) inputs.push_back(soil.path);
    for (const auto& [i, r] : st.items) inputs.push_back(r.Path());
    if (st.soilGrid) inputs.push_back(st.soilGrid->Path());
    if (st.record)
        for (std::size_t k = 0; k < st.items.size(); ++k)
            for (const std::string& f : st.record->Files(k)) inputs.push_back(f);
    for (const std::string& out : outputs)
        for (const std::string& in : inputs) {
            std::error_code ec;
            if (fs::equivalent(out, in, ec) && !ec)
                throw FatalError(out + ": the output would replace the input " + in);
        }
}

}  // namespace

int RunMap(const MapOptions& o) {
    InitGdal();
    MapState st;
    OpenInputs(st, o);
    st.window = CheckedWindow(o, st.inputGrid);
    st.plantBase = batch::WithoutExtension(batch::BaseName(o.plant));
    st.jobs = o.jobs > 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    CheckFiles(st, o);

    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    if (!fs::is_directory(o.outDir))
        throw FatalError(o.outDir + ": cannot create the output folder");

    GridInfo outGrid = st.inputGrid;
    outGrid.width = st.window.width;
    outGrid.height = st.window.height;
    outGrid.geotransform = WindowGeotransform(st.inputGrid, st.window);

    MapMeta meta;
    meta.plant = st.plantBase;
    meta.kind = st.manifest.kind;
    meta.start = st.manifest.start;
    for (int p = 0; p < 12; ++p) {
        std::string l = st.frame.periodLabels[p];
        const auto b = l.find_first_not_of(' ');
        const auto e = l.find_last_not_of(' ');
        meta.labels[p] = b == std::string::npos ? std::string() : l.substr(b, e - b + 1);
    }

    // The rows this run makes, relative to the window.
    int rowFirst = 0, rowEnd = outGrid.height;
    if (o.shards > 0) std::tie(rowFirst, rowEnd) = ShardRows(outGrid.height, o.shard, o.shards);

    // Blocks of the whole map's tiles: the same blocks, in the same order, as the merge writes.
    const TileSize tile = TileSizeFor(outGrid.width, outGrid.height);
    // A thread for each chunk of the largest block at the most: more would only wait.
    const std::size_t chunks =
        (static_cast<std::size_t>(tile.x) * static_cast<std::size_t>(tile.y) + kChunk - 1) / kChunk;
    batch::ThreadPool pool(static_cast<int>(std::min<std::size_t>(st.jobs, chunks)));
    const OpenTasks openTasks(pool);

    meta.provenance = ProvenanceOf(st, o, pool);

    const fs::path dir(o.outDir);
    MapSetOptions setOptions;
    setOptions.netcdf = o.netcdf;
    const std::vector<std::string> setNames = st.record
                                                  ? RecordSetNames(st.plantBase, o.years, o.perYear)
                                                  : MapSetNames(st.plantBase, setOptions);
    std::vector<std::string> outputs;
    if (o.shards > 0) {
        const std::string piece = (dir / PieceFileName(st.plantBase, o.shard, o.shards)).string();
        outputs = {piece, piece + kSidecarSuffix};
    } else {
        for (const std::string& n : setNames) outputs.push_back((dir / n).string());
    }
    CheckOutputsSpareInputs(st, o, outputs);
    for (const std::string& out : outputs) RefuseReadOnlyOutput(out);
    // The whole map's files are made in a work folder and moved into place as one set.
    std::optional<OutputSet> set;
    if (o.shards == 0) set.emplace(o.outDir, st.plantBase, setNames);
    const std::string tifPath =
        o.shards > 0 ? outputs[0] : set->Path("." + st.plantBase + ".map.tif");
    GridInfo pieceGrid = outGrid;
    pieceGrid.height = rowEnd - rowFirst;
    pieceGrid.geotransform = WindowGeotransform(outGrid, {0, rowFirst, outGrid.width, 0});

    MapWarnings warnings;
    ClassCounts counts{};
    if (pieceGrid.height > 0) {
        // A record's years go to its own files; a single year's cells to the map raster (a piece
        // written as it stays, the work raster of a whole map for speed).
        std::optional<MapRasterWriter> writer;
        std::unique_ptr<RecordSink> record;
        if (!st.record)
            writer.emplace(tifPath, pieceGrid, meta, RasterEncoding{o.shards == 0, st.jobs});
        else if (o.shards > 0)
            record = RecordPieceSink(tifPath, pieceGrid, meta, o.years, o.perYear);
        else
            record = RecordSetSink(set->Folder(), pieceGrid, meta, o.years, o.perYear);
        const std::size_t years = st.record ? static_cast<std::size_t>(o.years.Count()) : 1;
        RiskBlock risk;
        std::vector<float> riskBands;
        batch::Progress progress(
            static_cast<long long>(pieceGrid.width) * pieceGrid.height, !o.quiet,
            batch::Progress::CellsLine(o.shards > 0 ? "shard " + std::to_string(o.shard) + "/" +
                                                          std::to_string(o.shards) + ":"
                                                    : std::string("map")));
        long long done = 0;
        std::vector<Window> outs;
        for (int ty = 0; ty < pieceGrid.height; ty += tile.y)
            for (int tx = 0; tx < pieceGrid.width; tx += tile.x)
                outs.push_back({tx, ty, std::min(tile.x, pieceGrid.width - tx),
                                std::min(tile.y, pieceGrid.height - ty)});
        std::vector<Window> inputs;
        for (const Window& w : outs)
            inputs.push_back(
                {st.window.x0 + w.x0, st.window.y0 + rowFirst + w.y0, w.width, w.height});
        std::vector<float> bestOvlr;
        // A record's block is predicted once for each year, in year order.
        auto storeYear = [&](std::size_t k, Block& b) {
            const Window& out = outs[k / years];
            if (b.year == 0) risk.Reset(static_cast<std::size_t>(out.Cells()));
            risk.Add(b.bands, b.fault);
            record->WriteYear(out, b.year, b.bands);
            if (static_cast<std::size_t>(b.year) + 1 < years) return;
            risk.Bands(st.manifest.kind, st.manifest.start, riskBands);
            record->WriteRisk(out, riskBands);
            b.fault = risk.Faults();  // a cell's warning once, for its first year without values
            Tally(st, b, warnings);
            done += out.Cells();
            progress.Update(done);
        };
        BlockPipeline blocks(st, pool, std::move(inputs), years);
        for (std::size_t k = 0; k < blocks.Units(); ++k) {
            Block& b = blocks.Take(k);
            if (record) {
                storeYear(k, b);
                blocks.ReleaseBlock(k);
                continue;
            }
            writer->Write(outs[k], b.bands);
            const std::size_t cells = static_cast<std::size_t>(outs[k].Cells());
            bestOvlr.assign(b.bands.begin() + kBandBestOvlr * cells,
                            b.bands.begin() + (kBandBestOvlr + 1) * cells);
            CountClasses(bestOvlr, counts);
            Tally(st, b, warnings);
            blocks.ReleaseBlock(k);
            done += outs[k].Cells();
            progress.Update(done);
        }
        progress.End();
        if (writer)
            writer->Finish();
        else
            record->Finish();
    }

    if (o.shards > 0) {
        PieceInfo piece;
        piece.shard = o.shard;
        piece.shards = o.shards;
        piece.file = pieceGrid.height > 0 ? fs::path(tifPath).filename().string() : std::string();
        piece.plant = st.plantBase;
        piece.grid = outGrid;
        piece.firstRow = rowFirst + 1;
        piece.lastRow = rowEnd;
        piece.fingerprint = FingerprintOf(st, o);
        piece.provenance = meta.provenance;
        piece.sha256 = pieceGrid.height > 0 ? Sha256OfFile(tifPath) : std::string();
        piece.warnings = warnings;
        piece.firstYear = o.years.first;
        piece.lastYear = o.years.last;
        piece.perYear = o.perYear;
        WriteSidecar(tifPath + kSidecarSuffix, piece);
    } else if (st.record) {
        set->Commit();
    } else {
        setOptions.threads = st.jobs;
        setOptions.pool = &pool;
        WriteMapSet(tifPath, set->Folder(), meta, counts, setOptions);
        std::remove(tifPath.c_str());
        set->Commit();
    }
    std::fputs(WarningText(warnings).c_str(), stderr);
    return warnings.Failed() ? 1 : 0;
}

}  // namespace tav::map
