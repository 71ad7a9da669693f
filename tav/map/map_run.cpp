#include "tav/map/map_run.h"

#include <gdal_priv.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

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
#include "tav/map/units.h"

namespace tav::map {

namespace fs = std::filesystem;

std::pair<int, int> shardRows(int height, int shard, int shards) {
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
    RunSettings settings;
    std::vector<RunStart> starts;
    struct Names {
        std::string plant, soil, climate;
    };
    std::vector<Names> names;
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
    Window input;                            // input grid coordinates
    int year = 0;                            // of a record (0-based)
    std::vector<std::vector<double>> items;  // by position in MapState::items
    std::vector<double> soilClass;
    std::vector<double> latitude;
    std::vector<float> bands;  // band-major
    std::vector<uint8_t> fault;
    std::vector<int> soilIndex;
};

// A climate that every plant and soil file can be run against, to find faults in those files
// (and a perennial plant) before the map starts.
ClimateInput checkClimate(const ClimateFrame& frame) {
    ClimateInput c;
    c.siteName = "  check";
    c.periodLabels = frame.periodLabels;
    for (auto& item : c.items) item.fill(0);
    c.items[kDaylength] = frame.dayLengths[60];
    return c;
}

void openInputs(MapState& st, const MapOptions& o) {
    st.manifest = ReadManifest(o.grid);
    if (o.years.any()) {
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
            st.items.emplace_back(i, st.record->open(*src, label, o.allowRemote));
        else
            st.items.emplace_back(i, InputRaster(src->periodPaths.empty()
                                                     ? std::vector<std::string>{src->resolvedPath}
                                                     : src->periodPaths,
                                                 12, label, src->variable, o.allowRemote));
        const InputRaster& raster = st.items.back().second;
        st.units.push_back(ConversionFor(i,
                                         src->units.empty() ? raster.declaredUnits() : src->units,
                                         st.manifest.kind, st.manifest.start, raster.path()));
    }
    st.inputGrid = st.items.front().second.grid();
    st.gridPath = st.items.front().second.path();
    for (const auto& [i, raster] : st.items) raster.checkSameGrid(st.inputGrid, st.gridPath);
    st.frame = MakeClimateFrame(st.manifest.kind, st.manifest.start, present);
    if (!present[kDaylength])
        st.latitudes = std::make_unique<LatitudeFinder>(st.inputGrid, st.gridPath);

    if (!o.soilGrid.empty()) {
        st.soilGrid.emplace(std::vector<std::string>{o.soilGrid}, 1, "soil class", "",
                            o.allowRemote);
        st.soilGrid->checkSameGrid(st.inputGrid, st.gridPath);
        st.soils = ReadSoilTable(o.soilTable);
    } else {
        st.soils.soils.push_back(soilChoiceFor(o.soil));
    }
}

void checkFiles(MapState& st, const MapOptions& o) {
    const ClimateKindInfo& kind = *climateKindInfo(st.manifest.kind);
    ParsedClimate check{checkClimate(st.frame), nullptr};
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
        EngineState state;
        PredictionResult r;
        PredictParsed(state, f, st.plant, st.parsedSoils.back(), check, r);
        if (r.perennial)
            throw FatalError(o.plant +
                             ": a perennial plant (SUMDU 9999) has no growing seasons to map");
        st.settings = SettingsForKind(RunClimateKind(f));
        st.starts.push_back(
            PrepareRunStart(EngineState{}, st.settings, st.plant, st.parsedSoils.back()));
        st.names.push_back({PlantNameOf(f), SoilNameOf(f), ClimateNameOf(f)});
        st.files.push_back(f);
    }
}

void readBlock(MapState& st, Block& b) {
    b.items.resize(st.items.size());
    for (std::size_t k = 0; k < st.items.size(); ++k) {
        const ItemSource& src = *st.manifest.items[st.items[k].first];
        if (st.record)
            st.record->read(k, st.items[k].second, b.input, b.year, src.scale, src.offset,
                            b.items[k]);
        else
            st.items[k].second.read(b.input, src.scale, src.offset, b.items[k]);
        const UnitConversion& u = st.units[k];
        if (u.identity) continue;
        const std::size_t cells = static_cast<std::size_t>(b.input.cells());
        for (int p = 0; p < 12; ++p) {
            double* v = b.items[k].data() + p * cells;
            for (std::size_t c = 0; c < cells; ++c) v[c] = v[c] * u.mul[p] + u.add[p];
        }
    }
    if (st.soilGrid) st.soilGrid->read(b.input, 1, 0, b.soilClass);
    if (st.latitudes) st.latitudes->find(b.input, b.latitude);
}

// Predicts the cells [from, to) of the block.
void computeCells(const MapState& st, Block& b, std::size_t from, std::size_t to) {
    const std::size_t cells = static_cast<std::size_t>(b.input.cells());
    CellValues values;
    values.fill(NAN);
    ParsedClimate climate;
    PredictionResult r;  // its storage serves every cell of the thread
    EngineState state;   // set to the soil's start for every cell: each cell starts afresh
    DayLengthMemo dayLengths;
    const char* heading = climateKindInfo(st.manifest.kind)->periodLabel;
    for (std::size_t c = from; c < to; ++c) {
        for (std::size_t k = 0; k < st.items.size(); ++k) {
            const int item = st.items[k].first;
            const double* v = b.items[k].data() + c;
            for (int p = 0; p < 12; ++p) values[item * 12 + p] = v[p * cells];
        }
        CellBandValues out = NodataBands();
        int soil = 0;
        CellFault fault = kCellOk;
        if (st.soilGrid) {
            const double cls = b.soilClass[c];
            if (std::isnan(cls)) {
                fault = kCellNodata;
            } else {
                soil = soilIndexOf(st.soils, cls);
                if (soil < 0) fault = kCellSoilClass;
            }
        }
        if (fault == kCellOk) {
            const double lat = st.latitudes ? b.latitude[c] : NAN;
            const CellFault climateFault =
                CellClimate(st.frame, values, lat, climate.input, &dayLengths);
            // Nodata anywhere wins over an unknown class, so that nodata stays nodata.
            fault = climateFault;
        } else if (fault == kCellSoilClass) {
            const CellFault climateFault = CellClimate(st.frame, values, NAN, climate.input);
            if (climateFault == kCellNodata) fault = kCellNodata;
        }
        if (fault == kCellOk) {
            const MapState::Names& n = st.names[soil];
            PredictFromStart(state, st.starts[soil], st.settings,
                             RunInputs{&st.plant, &st.parsedSoils[soil], &climate},
                             RunNames{n.plant, n.soil, n.climate, st.manifest.kind, heading}, r);
            out = CellBands(r, st.manifest.kind, st.manifest.start);
            if (r.stop != RunStop::None) fault = kCellSoilStopped;
        }
        for (int band = 0; band < kBandCount; ++band) b.bands[band * cells + c] = out[band];
        b.fault[c] = fault;
        b.soilIndex[c] = soil;
    }
}

// The cells a thread takes at a time.
constexpr std::size_t kChunk = 256;

// Predicts every cell of a block on the pool's threads while the caller reads and writes other
// blocks. The cells are independent, so the result is the same for any number of threads.
class BlockJob {
  public:
    BlockJob(const MapState& st, Block& b, batch::ThreadPool& pool) : st_(st), b_(b), pool_(pool) {
        cells_ = static_cast<std::size_t>(b.input.cells());
        b.bands.assign(cells_ * kBandCount, kNodata);
        b.fault.assign(cells_, kCellOk);
        b.soilIndex.assign(cells_, 0);
        failAt_ = cells_;
        // Without threads the caller predicts the cells in finish().
        pool_.start(job_);
    }
    BlockJob(const BlockJob&) = delete;
    BlockJob& operator=(const BlockJob&) = delete;
    ~BlockJob() {
        if (waited_) return;
        // Left early (a block could not be read or written): the threads stop at their chunk.
        next_ = cells_;
        try {
            pool_.wait();
        } catch (...) {
        }
    }

    // Waits for the cells; the first failure (by cell order) is a FatalError.
    void finish() {
        if (pool_.size() == 0) work();
        waited_ = true;
        pool_.wait();
        if (failAt_ < cells_) throw FatalError(failure_);
    }

  private:
    void work() {
        for (;;) {
            const std::size_t from = next_.fetch_add(kChunk);
            if (from >= cells_) return;
            try {
                computeCells(st_, b_, from, std::min(cells_, from + kChunk));
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(failLock_);
                if (from < failAt_) {
                    failAt_ = from;
                    failure_ = e.what();
                }
                next_ = cells_;  // the run ends: the other threads stop too
                return;
            }
        }
    }

    const MapState& st_;
    Block& b_;
    batch::ThreadPool& pool_;
    const std::function<void(int)> job_ = [this](int) { work(); };
    std::size_t cells_ = 0;
    std::atomic<std::size_t> next_{0};
    std::mutex failLock_;
    std::size_t failAt_ = 0;
    std::string failure_;
    bool waited_ = false;
};

void tally(const MapState& st, const Block& b, MapWarnings& w) {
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

Window checkedWindow(const MapOptions& o, const GridInfo& grid) {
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

std::string fingerprintOf(const MapState& st, const MapOptions& o) {
    batch::Fingerprint fp;
    fp.add("tav map 1");
    for (const std::string* s : {&o.plant, &o.soil, &o.soilGrid, &o.soilTable, &o.grid}) fp.add(*s);
    fp.addFile(o.plant);
    fp.addFile(o.grid);
    if (!o.soilTable.empty()) fp.addFile(o.soilTable);
    for (const SoilChoice& s : st.soils.soils) fp.addFile(s.path);
    for (int v : {st.window.x0, st.window.y0, st.window.width, st.window.height, o.shards})
        fp.addNumber(v);
    auto addRaster = [&](const InputRaster& r) {
        fp.add(r.path());
        std::error_code ec;
        const auto size = fs::file_size(r.path(), ec);
        fp.addNumber(ec ? -1.0 : static_cast<double>(size));
        fp.addNumber(r.grid().width);
        fp.addNumber(r.grid().height);
        for (double g : r.grid().geotransform) fp.addNumber(g);
        fp.add(r.grid().crsWkt);
    };
    for (const auto& [i, r] : st.items) addRaster(r);
    if (st.soilGrid) addRaster(*st.soilGrid);
    if (st.record) {
        for (int v : {o.years.first, o.years.last, o.perYear ? 1 : 0}) fp.addNumber(v);
        for (std::size_t k = 0; k < st.items.size(); ++k)
            for (const std::string& f : st.record->files(k)) {
                fp.add(f);
                std::error_code ec;
                const auto size = fs::file_size(f, ec);
                fp.addNumber(ec ? -1.0 : static_cast<double>(size));
            }
    }
    return fp.hex();
}

std::string provenanceOf(const MapState& st, const MapOptions& o) {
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
        for (const std::string& f : st.soilGrid->files()) inputs.push_back({"soil grid", f});
    // A record's items read the files of every year.
    auto filesOf = [&](std::size_t k, bool remote) {
        const InputRaster& r = st.items[k].second;
        if (st.record) return remote ? st.record->remoteNames(k) : st.record->files(k);
        return remote ? r.remoteNames() : r.files();
    };
    for (std::size_t k = 0; k < st.items.size(); ++k)
        for (const std::string& f : filesOf(k, false))
            inputs.push_back({kItemNames[st.items[k].first], f});
    for (std::size_t k = 0; k < st.items.size(); ++k)
        for (const std::string& f : filesOf(k, true))
            inputs.push_back({kItemNames[st.items[k].first], f, true});
    if (st.soilGrid)
        for (const std::string& f : st.soilGrid->remoteNames())
            inputs.push_back({"soil grid", f, true});
    return ProvenanceJson(p, st.manifest.text, inputs);
}

// An output must never replace one of the map's own inputs (an OUTDIR that is the folder of the
// rasters, with a raster that has an output's name).
void checkOutputsSpareInputs(const MapState& st, const MapOptions& o,
                             const std::vector<std::string>& outputs) {
    std::vector<std::string> inputs = {o.plant, o.grid};
    if (!o.soilTable.empty()) inputs.push_back(o.soilTable);
    for (const SoilChoice& soil : st.soils.soils) inputs.push_back(soil.path);
    for (const auto& [i, r] : st.items) inputs.push_back(r.path());
    if (st.soilGrid) inputs.push_back(st.soilGrid->path());
    if (st.record)
        for (std::size_t k = 0; k < st.items.size(); ++k)
            for (const std::string& f : st.record->files(k)) inputs.push_back(f);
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
    openInputs(st, o);
    st.window = checkedWindow(o, st.inputGrid);
    st.plantBase = batch::WithoutExtension(batch::BaseName(o.plant));
    st.jobs = o.jobs > 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    checkFiles(st, o);

    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    if (!fs::is_directory(o.outDir))
        throw FatalError(o.outDir + ": cannot create the output folder");

    GridInfo outGrid = st.inputGrid;
    outGrid.width = st.window.width;
    outGrid.height = st.window.height;
    outGrid.geotransform = windowGeotransform(st.inputGrid, st.window);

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
    if (o.shards > 0) std::tie(rowFirst, rowEnd) = shardRows(outGrid.height, o.shard, o.shards);

    meta.provenance = provenanceOf(st, o);

    const fs::path dir(o.outDir);
    MapSetOptions setOptions;
    setOptions.netcdf = o.netcdf;
    const std::vector<std::string> setNames = st.record
                                                  ? RecordSetNames(st.plantBase, o.years, o.perYear)
                                                  : MapSetNames(st.plantBase, setOptions);
    std::vector<std::string> outputs;
    if (o.shards > 0) {
        const std::string piece = (dir / pieceFileName(st.plantBase, o.shard, o.shards)).string();
        outputs = {piece, piece + kSidecarSuffix};
    } else {
        for (const std::string& n : setNames) outputs.push_back((dir / n).string());
    }
    checkOutputsSpareInputs(st, o, outputs);
    for (const std::string& out : outputs) RefuseReadOnlyOutput(out);
    // The whole map's files are made in a work folder and moved into place as one set.
    std::optional<OutputSet> set;
    if (o.shards == 0) set.emplace(o.outDir, st.plantBase, setNames);
    const std::string tifPath =
        o.shards > 0 ? outputs[0] : set->path("." + st.plantBase + ".map.tif");
    GridInfo pieceGrid = outGrid;
    pieceGrid.height = rowEnd - rowFirst;
    pieceGrid.geotransform = windowGeotransform(outGrid, {0, rowFirst, outGrid.width, 0});

    MapWarnings warnings;
    ClassCounts counts{};
    if (pieceGrid.height > 0) {
        // A record's years go to its own files; a single year's cells to the map raster.
        std::optional<MapRasterWriter> writer;
        std::unique_ptr<RecordSink> record;
        if (!st.record)
            writer.emplace(tifPath, pieceGrid, meta);
        else if (o.shards > 0)
            record = RecordPieceSink(tifPath, pieceGrid, meta, o.years, o.perYear);
        else
            record = RecordSetSink(set->folder(), pieceGrid, meta, o.years, o.perYear);
        const std::size_t years = st.record ? static_cast<std::size_t>(o.years.count()) : 1;
        RiskBlock risk;
        std::vector<float> riskBands;
        batch::Progress progress(
            static_cast<long long>(pieceGrid.width) * pieceGrid.height, !o.quiet,
            batch::Progress::CellsLine(o.shards > 0 ? "shard " + std::to_string(o.shard) + "/" +
                                                          std::to_string(o.shards) + ":"
                                                    : std::string("map")));
        long long done = 0;
        // Blocks of the whole map's tiles: the same blocks, in the same order, as the merge writes.
        const TileSize tile = tileSizeFor(outGrid.width, outGrid.height);
        // A thread for each chunk of the largest block at the most: more would only wait.
        const std::size_t chunks =
            (static_cast<std::size_t>(tile.x) * static_cast<std::size_t>(tile.y) + kChunk - 1) /
            kChunk;
        batch::ThreadPool pool(static_cast<int>(std::min<std::size_t>(st.jobs, chunks)));
        std::vector<Window> outs;
        for (int ty = 0; ty < pieceGrid.height; ty += tile.y)
            for (int tx = 0; tx < pieceGrid.width; tx += tile.x)
                outs.push_back({tx, ty, std::min(tile.x, pieceGrid.width - tx),
                                std::min(tile.y, pieceGrid.height - ty)});
        // Two blocks in turn: while the cells of one are predicted, the one before is written and
        // the next one read. A record's block is predicted once for each year, in year order.
        std::array<Block, 2> blocks;
        std::vector<float> bestOvlr;
        auto load = [&](std::size_t k) {
            Block& b = blocks[k % 2];
            const Window& out = outs[k / years];
            b.input = {st.window.x0 + out.x0, st.window.y0 + rowFirst + out.y0, out.width,
                       out.height};
            b.year = static_cast<int>(k % years);
            readBlock(st, b);
        };
        auto storeYear = [&](std::size_t k) {
            Block& b = blocks[k % 2];
            const Window& out = outs[k / years];
            if (b.year == 0) risk.reset(static_cast<std::size_t>(out.cells()));
            risk.add(b.bands, b.fault);
            record->writeYear(out, b.year, b.bands);
            if (static_cast<std::size_t>(b.year) + 1 < years) return;
            risk.bands(st.manifest.kind, st.manifest.start, riskBands);
            record->writeRisk(out, riskBands);
            b.fault = risk.faults();  // a cell's warning once, for its first year without values
            tally(st, b, warnings);
            done += out.cells();
            progress.update(done);
        };
        auto store = [&](std::size_t k) {
            if (record) return storeYear(k);
            const Block& b = blocks[k % 2];
            writer->write(outs[k], b.bands);
            const std::size_t cells = static_cast<std::size_t>(outs[k].cells());
            bestOvlr.assign(b.bands.begin() + kBandBestOvlr * cells,
                            b.bands.begin() + (kBandBestOvlr + 1) * cells);
            countClasses(bestOvlr, counts);
            tally(st, b, warnings);
            done += outs[k].cells();
            progress.update(done);
        };
        const std::size_t units = outs.size() * years;
        load(0);
        for (std::size_t k = 0; k < units; ++k) {
            BlockJob job(st, blocks[k % 2], pool);
            if (k > 0) store(k - 1);
            if (k + 1 < units) load(k + 1);
            job.finish();
        }
        store(units - 1);
        progress.end();
        if (writer)
            writer->finish();
        else
            record->finish();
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
        piece.fingerprint = fingerprintOf(st, o);
        piece.provenance = meta.provenance;
        piece.sha256 = pieceGrid.height > 0 ? Sha256OfFile(tifPath) : std::string();
        piece.warnings = warnings;
        piece.firstYear = o.years.first;
        piece.lastYear = o.years.last;
        piece.perYear = o.perYear;
        WriteSidecar(tifPath + kSidecarSuffix, piece);
    } else if (st.record) {
        set->commit();
    } else {
        WriteMapSet(tifPath, set->folder(), meta, counts, setOptions);
        std::remove(tifPath.c_str());
        set->commit();
    }
    std::fputs(WarningText(warnings).c_str(), stderr);
    return warnings.failed() ? 1 : 0;
}

}  // namespace tav::map
