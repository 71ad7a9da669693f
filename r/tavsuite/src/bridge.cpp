// The package's one contact with the suite's C++: files read once, one run as the command line's
// JSON, a batch as its CSV, and the cells of a map block. Nothing here longjmps through C++
// frames: a failure comes back to R as a list describing it, and R signals the condition.
#include <R_ext/Utils.h>
#include <Rcpp.h>
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "batch/thread_pool.h"
#include "common/errors.h"
#include "tav/cli/batch_runner.h"
#include "tav/cli/run_list.h"
#include "tav/cli/run_output.h"
#include "tav/cli/subcommand.h"
#include "tav/engine/climate_input.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction.h"
#include "tav/engine/soil.h"
#include "tav/map/cell_bands.h"
#include "tav/map/cell_climate.h"
#include "tav/map/cell_run.h"
#include "tav/map/grid.h"
#include "tav/map/latitude.h"
#include "tav/map/manifest.h"
#include "tav/map/map_warnings.h"
#include "tav/render/class_palette.h"
#include "tav/render/csv/result_csv.h"

using namespace Rcpp;

namespace {

// What R is told of a failure: the command line's message and, for a file, its parts.
List Failure(const std::string& cls, const std::string& message, const std::string& file = "",
             long line = 0, const std::string& reason = "") {
    return List::create(_["error"] = cls, _["message"] = message, _["file"] = file,
                        _["line"] = static_cast<int>(line), _["reason"] = reason);
}

List Failure(const tav::FatalError& e) {
    return Failure("tav_file_error", tav::cli::ErrorText(e), e.file, e.line,
                   e.reason.empty() ? std::string(e.what()) : e.reason);
}

// Runs `body`, turning the suite's exceptions into the failure list R signals.
template <typename Body>
SEXP Guarded(Body body) {
    try {
        return body();
    } catch (const tav::FatalError& e) {
        return Failure(e);
    } catch (const tav::cli::UsageError& e) {
        return Failure("tav_value_error", e.what());
    } catch (const std::bad_alloc&) {
        return Failure("tav_error", "out of memory");
    } catch (const std::exception& e) {
        return Failure("tav_error", e.what());
    }
}

void RethrowIf(const std::exception_ptr& e) {
    if (e) std::rethrow_exception(e);
}

// Parsed files live behind R's external pointers.
template <typename T>
SEXP Handle(T&& parsed) {
    return XPtr<T>(new T(std::forward<T>(parsed)), true);
}

template <typename T>
const T& ParsedOf(SEXP ptr, const char* what) {
    XPtr<T> p(ptr);
    if (!p.get())
        throw tav::cli::UsageError(
            std::string("the ") + what +
            " object is no longer valid (saved and loaded again?): read the file again");
    return *p;
}

// --- Waiting on the suite's threads, interruptibly -------------------------------------------

void CheckInterruptFn(void*) {
    R_CheckUserInterrupt();
}

// True when the user has asked to interrupt. Safe to call from R's thread only: the longjmp of
// an interrupt stays inside R_ToplevelExec.
bool InterruptPending() {
    return R_ToplevelExec(CheckInterruptFn, nullptr) == FALSE;
}

struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

// One job handed to a pool; this thread waits for its end while it watches for an interrupt,
// and on one sets `cancel` for the job to see.
class Waiter {
  public:
    void Done() {
        std::lock_guard<std::mutex> lock(m_);
        finished_ = true;
        cv_.notify_all();
    }
    // Returns true when the wait was interrupted (the job has still ended when this returns).
    bool Wait(std::atomic<bool>& cancel) {
        bool interrupted = false;
        std::unique_lock<std::mutex> lock(m_);
        while (!finished_) {
            cv_.wait_for(lock, std::chrono::milliseconds(50));
            if (finished_ || interrupted) continue;
            lock.unlock();
            if (InterruptPending()) {
                interrupted = true;
                cancel = true;
            }
            lock.lock();
        }
        return interrupted;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool finished_ = false;
};

// GDAL's messages stay with this package while it calls GDAL: on R's thread R's own handler
// (terra's) would be called from inside C++, and on the suite's threads from outside R.
struct QuietGdal {
    QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~QuietGdal() { CPLPopErrorHandler(); }
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;
};

// GDAL set up for the suite's reading, leaving what the R session set as it was: the error
// handler terra installed, the block cache terra reads through and GDAL's own threads.
void InitGdalBesideR() {
    static std::once_flag once;
    std::call_once(once, [] {
        const GIntBig cache = GDALGetCacheMax64();
        const char* threads = CPLGetConfigOption("GDAL_NUM_THREADS", nullptr);
        const std::string threadsBefore = threads ? threads : "";
        const CPLErrorHandler handler = CPLSetErrorHandler(CPLQuietErrorHandler);
        tav::map::InitGdal();
        CPLSetErrorHandler(handler);
        GDALSetCacheMax64(cache);
        CPLSetConfigOption("GDAL_NUM_THREADS", threads ? threadsBefore.c_str() : nullptr);
    });
}

}  // namespace

// [[Rcpp::export(.tav_read)]]
SEXP tav_read(int what, std::string path) {
    return Guarded([&]() -> SEXP {
        if (what == 0) {
            tav::ParsedPlant p = tav::ParsePlantFile(path);
            RethrowIf(p.error);
            CharacterVector id;
            for (const auto& line : p.identification) id.push_back(line.text);
            return List::create(_["ptr"] = Handle(std::move(p)), _["identification"] = id);
        }
        if (what == 1) {
            tav::ParsedSoil s = tav::ParseSoilFile(path);
            RethrowIf(s.error);
            IntegerVector item;
            NumericVector value;
            for (const auto& [i, v] : s.items) {
                item.push_back(i);
                value.push_back(v);
            }
            const std::string site = s.siteName.value_or("");
            return List::create(_["ptr"] = Handle(std::move(s)), _["site"] = site, _["item"] = item,
                                _["value"] = value);
        }
        tav::ParsedClimate c = tav::ParseClimateFile(path);
        RethrowIf(c.error);
        NumericMatrix values(12, 11);
        CharacterVector periods(12);
        for (int p = 0; p < 12; ++p) {
            periods[p] = c.input.periodLabels[p];
            for (int i = 0; i < 11; ++i) values(p, i) = c.input.items[i][p];
        }
        const std::string site = c.input.siteName;
        return List::create(_["ptr"] = Handle(std::move(c)), _["site"] = site,
                            _["periods"] = periods, _["values"] = values);
    });
}

// One run from a fresh state, as `tav predict --format json` writes it.
// [[Rcpp::export(.tav_predict)]]
SEXP tav_predict(SEXP plant, SEXP soil, SEXP climate, std::string plantPath, std::string soilPath,
                 std::string climatePath, int kind) {
    return Guarded([&]() -> SEXP {
        tav::cli::RunInputs inputs;
        inputs.plant = &ParsedOf<tav::ParsedPlant>(plant, "plant");
        inputs.soil = &ParsedOf<tav::ParsedSoil>(soil, "soil");
        inputs.climate = &ParsedOf<tav::ParsedClimate>(climate, "climate");
        const tav::PredictionFiles files =
            tav::cli::FilesOfRun(plantPath, soilPath, climatePath, kind);
        tav::cli::RunOptions options;
        options.format = tav::cli::Format::Json;
        tav::RunState state = tav::cli::FreshState();
        std::string out;
        const std::string message = tav::cli::AppendRun(out, state, files, &inputs, 1, options);
        if (!message.empty()) {
            // The run again, for the parts of its failure (a file's fault, with its line).
            try {
                tav::RunState again = tav::cli::FreshState();
                tav::PredictionResult r;
                tav::PredictParsed(again.engine, files, *inputs.plant, *inputs.soil,
                                   *inputs.climate, r);
            } catch (const tav::FatalError& e) {
                if (tav::cli::ErrorText(e) == message) return Failure(e);
            }
            return Failure("tav_run_error", message);
        }
        return wrap(out);
    });
}

// A batch of every combination, as `tav batch --format csv` writes it (any of its tables): the CSV
// text and the messages of the runs that failed.
// [[Rcpp::export(.tav_batch)]]
SEXP tav_batch(std::vector<std::string> plants, std::vector<std::string> soils,
               std::vector<std::string> climates, int kind, int jobs, std::string table) {
    return Guarded([&]() -> SEXP {
        tav::cli::RunOptions options;
        options.format = tav::cli::Format::Csv;
        if (table == "seasons")
            options.table = tav::csv::Table::Seasons;
        else if (table == "calendar")
            options.table = tav::csv::Table::Calendar;
        else if (table == "runs")
            options.table = tav::csv::Table::Runs;
        else
            throw tav::cli::UsageError(
                "table must be \"seasons\", \"calendar\" or \"runs\", not \"" + table + "\"");
        tav::batch::ThreadPool pool(tav::cli::BatchThreads(jobs));
        tav::cli::ParsedRunList parsed(pool);
        const tav::cli::RunList runs = tav::cli::RunList::Combine(plants, soils, climates, kind);
        options.batch = true;
        options.lastRun = runs.Size();
        parsed.AddAll(runs);
        parsed.Finish();

        std::string csv(tav::csv::Header(options.table));
        std::vector<std::string> errors;
        std::atomic<bool> cancel{false};
        const tav::cli::BatchSink sink = [&](const std::string& bytes,
                                             const std::vector<std::string>& failed, long long) {
            if (cancel) throw Interrupted();
            csv += bytes;
            errors.insert(errors.end(), failed.begin(), failed.end());
        };
        // The batch is driven from one more thread of the suite's pool, so that this thread can
        // watch for an interrupt while it runs.
        tav::batch::ThreadPool driver(1);
        std::exception_ptr failure;
        if (driver.Size() == 0) {
            tav::cli::RunSlice({&runs, &parsed, 1, runs.Size()}, options, &pool, sink);
        } else {
            Waiter waiter;
            const std::function<void(int)> job = [&](int) {
                try {
                    tav::cli::RunSlice({&runs, &parsed, 1, runs.Size()}, options, &pool, sink);
                } catch (...) {
                    failure = std::current_exception();
                }
                waiter.Done();
            };
            driver.Start(job);
            const bool interrupted = waiter.Wait(cancel);
            driver.Wait();
            if (interrupted) return List::create(_["interrupted"] = true);
            if (failure) std::rethrow_exception(failure);
        }
        return List::create(_["csv"] = csv, _["errors"] = wrap(errors));
    });
}

// --- Maps ------------------------------------------------------------------------------------

namespace {

// One block of cells being predicted: its inputs, its bands and the threads' shared counters.
struct MapBlock {
    std::size_t cells = 0;
    tav::map::Window window;
    // Each item's 12 bands: R's band-major, or cell by cell as read here; value p of cell c at
    // values[k][c * cellStep[k] + p * periodStep[k]].
    std::vector<const double*> values;
    std::vector<std::size_t> cellStep, periodStep;
    SEXP keep = R_NilValue;  // the R list that holds the bands R read, preserved while in use
    // The bands of the items read here from their files, each by one thread before any cell.
    std::vector<std::vector<double>> read;
    std::vector<std::size_t> toRead;  // those items
    std::atomic<std::size_t> nextRead{0};
    std::mutex readLock;
    std::condition_variable readDone;
    std::size_t readsLeft = 0;     // guarded by readLock
    std::vector<double> latitude;  // of each cell, without a daylength raster
    std::vector<double> bands;     // band-major
    std::vector<uint8_t> fault;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancel{false};
    std::atomic<int> left{0};  // threads still at the block
    std::mutex failLock;
    std::size_t failAt = 0;  // the first chunk that failed, by cell order
    std::string failure;
    Waiter waiter;
    std::function<void(int)> job;
};

// What every block of one map shares: the plant and soil read once, the climate frame, and the
// latitudes' transformation when there is no daylength raster.
struct MapSetup {
    tav::ParsedPlant plant;
    tav::ParsedSoil soil;
    tav::PredictionFiles files;
    tav::map::CellRunStart run;  // what every cell's run shares
    tav::map::ClimateFrame frame;
    std::unique_ptr<tav::map::LatitudeFinder> latitudes;
    tav::map::GridInfo grid;
    int kind = 0, start = 1;
    std::vector<int> items;  // the item index of each raster given, in the order given
    // Of each raster given, its file when it is read here, on the threads (nullptr: R reads it).
    std::vector<std::unique_ptr<tav::map::InputRaster>> native;
    std::unique_ptr<tav::batch::ThreadPool> pool;  // the threads that predict the cells
    tav::map::MapWarnings warnings;                // of the blocks predicted so far
    std::unique_ptr<MapBlock> block;               // the block being predicted, if any

    ~MapSetup() {
        // A block still running (its R loop interrupted) ends before its buffers go.
        if (block) {
            block->cancel = true;
            if (pool && pool->Size() > 0) pool->Wait();
            R_ReleaseObject(block->keep);
        }
    }
};

}  // namespace

// Reads the plant and soil, checks them against the map's climate as `tav map` does, and keeps
// what the blocks share.
// [[Rcpp::export(.tav_map_setup)]]
SEXP tav_map_setup(std::string plantPath, std::string soilPath, int kind, int start,
                   std::vector<int> items, std::vector<std::string> sources, int width, int height,
                   std::vector<double> geotransform, std::string crsWkt, int jobs) {
    return Guarded([&]() -> SEXP {
        QuietGdal quiet;
        auto st = std::make_unique<MapSetup>();
        st->kind = kind;
        st->start = start;
        st->items = items;
        std::array<bool, 11> present{};
        for (int i : items) present[i] = true;
        st->frame = tav::map::MakeClimateFrame(kind, start, present);
        st->grid.width = width;
        st->grid.height = height;
        for (int i = 0; i < 6; ++i) st->grid.geotransform[i] = geotransform[i];
        st->grid.hasGeotransform = true;
        st->grid.crsWkt = crsWkt;
        if (!present[tav::map::kDaylength]) {
            InitGdalBesideR();
            st->latitudes = std::make_unique<tav::map::LatitudeFinder>(st->grid, "the rasters");
        }
        st->pool = std::make_unique<tav::batch::ThreadPool>(std::max(1, jobs));
        st->plant = tav::ParsePlantFile(plantPath);
        st->soil = tav::ParseSoilFile(soilPath);
        tav::PredictionFiles& f = st->files;
        f = tav::cli::FilesOfRun(plantPath, soilPath, "GRID", kind);
        // The plant and soil run against a climate every file can be run against first: their
        // faults (and a perennial plant) show before the map starts.
        st->run = tav::map::PrepareCellRuns(f, st->plant, st->soil, st->frame);
        if (st->run.perennial) throw tav::FatalError(tav::map::PerennialPlantMessage(plantPath));
        // A raster that is its file's twelve bands as they stand is read here, on the threads,
        // as `tav map` reads it; any other (or a file that does not open so) is read by R.
        LogicalVector native(items.size());
        st->native.resize(items.size());
        for (std::size_t k = 0; k < items.size() && k < sources.size(); ++k) {
            if (sources[k].empty()) continue;
            InitGdalBesideR();
            try {
                auto r = std::make_unique<tav::map::InputRaster>(sources[k], 12, "climate");
                if (r->DriverName() == "GTiff" && !r->Unpacks() && r->Grid().width == width &&
                    r->Grid().height == height) {
                    st->native[k] = std::move(r);
                    native[k] = true;
                }
            } catch (const tav::FatalError&) {
            }
        }
        CharacterVector labels(12);
        for (int p = 0; p < 12; ++p) labels[p] = st->frame.periodLabels[p];
        return List::create(_["ptr"] = XPtr<MapSetup>(st.release(), true), _["labels"] = labels,
                            _["bands"] = tav::map::kBandCount, _["native"] = native);
    });
}

namespace {

// Predicts the cells [from, to) of a block, each from a fresh engine, as `tav map` does.
void ComputeCells(const MapSetup& st, MapBlock& b, std::size_t from, std::size_t to,
                  tav::map::CellScratch& scratch) {
    const std::size_t cells = b.cells;
    tav::map::CellValues& cell = scratch.values;
    for (std::size_t c = from; c < to; ++c) {
        for (std::size_t k = 0; k < st.items.size(); ++k) {
            const double* v = b.values[k] + c * b.cellStep[k];
            const std::size_t step = b.periodStep[k];
            for (int p = 0; p < 12; ++p) cell[st.items[k] * 12 + p] = v[p * step];
        }
        tav::map::CellBandValues out = tav::map::NodataBands();
        const double lat = st.latitudes ? b.latitude[c] : NAN;
        tav::map::CellFault f =
            tav::map::CellClimate(st.frame, cell, lat, scratch.climate.input, &scratch.dayLengths);
        if (f == tav::map::kCellOk) {
            f = tav::map::PredictCell(st.run, st.plant, st.soil, scratch);
            out = tav::map::CellBands(scratch.result, st.kind, st.start);
        }
        for (int band = 0; band < tav::map::kBandCount; ++band)
            b.bands[band * cells + c] = out[band] == tav::map::kNodata ? NA_REAL : out[band];
        b.fault[c] = f;
    }
}

void Fail(MapBlock& b, std::size_t from, const std::string& why) {
    std::lock_guard<std::mutex> lock(b.failLock);
    if (from < b.failAt) {
        b.failAt = from;
        b.failure = why;
    }
    b.next = b.cells;
}

// Reads the block's items that are read here, one raster a thread at a time, and waits until
// every one is read. Every item is taken by some thread, read or not (after a failure or an
// interrupt), so the wait always ends.
void ReadItems(const MapSetup& st, MapBlock& b) {
    // This thread reads a raster at a time, beside the others: GDAL's own threads for decoding
    // stay off here (GDAL 3.6 crashes decoding that way from several threads at once).
    struct OwnThreadsOnly {
        std::string before;
        bool had = false;
        OwnThreadsOnly() {
            if (const char* v = CPLGetThreadLocalConfigOption("GDAL_NUM_THREADS", nullptr)) {
                before = v;
                had = true;
            }
            CPLSetThreadLocalConfigOption("GDAL_NUM_THREADS", "1");
        }
        ~OwnThreadsOnly() {
            CPLSetThreadLocalConfigOption("GDAL_NUM_THREADS", had ? before.c_str() : nullptr);
        }
    } ownThreadsOnly;
    for (;;) {
        const std::size_t i = b.nextRead.fetch_add(1);
        if (i >= b.toRead.size()) break;
        const std::size_t k = b.toRead[i];
        if (!b.cancel && b.next < b.cells) {
            try {
                QuietGdal quiet;
                st.native[k]->ReadByCell(b.window, 1, 0, nullptr, nullptr, b.read[k]);
                b.values[k] = b.read[k].data();
            } catch (const std::exception& e) {
                Fail(b, 0, e.what());
            }
        }
        std::lock_guard<std::mutex> lock(b.readLock);
        if (--b.readsLeft == 0) b.readDone.notify_all();
    }
    std::unique_lock<std::mutex> lock(b.readLock);
    b.readDone.wait(lock, [&b] { return b.readsLeft == 0; });
}

void Work(const MapSetup& st, MapBlock& b) {
    constexpr std::size_t kChunk = 256;
    ReadItems(st, b);
    tav::map::CellScratch scratch;  // the result's storage and the state serve every cell
    for (;;) {
        if (b.cancel) return;
        const std::size_t from = b.next.fetch_add(kChunk);
        if (from >= b.cells) return;
        try {
            ComputeCells(st, b, from, std::min(b.cells, from + kChunk), scratch);
        } catch (const std::exception& e) {
            Fail(b, from, e.what());
            return;
        }
    }
}

}  // namespace

// Starts predicting the cells of rows [row0, row0 + rows) of the map on the setup's threads and
// returns at once, so that R reads the next block meanwhile. `values` holds, for each raster in
// the order of the setup, its 12 bands of the block's cells (cell-major within a band, as terra
// reads them).
// [[Rcpp::export(.tav_map_start)]]
SEXP tav_map_start(SEXP setup, List values, int row0, int rows) {
    return Guarded([&]() -> SEXP {
        MapSetup& st = const_cast<MapSetup&>(ParsedOf<MapSetup>(setup, "map"));
        if (st.block) throw tav::cli::UsageError("a block of the map is still being predicted");
        if (row0 < 0 || rows < 1 || row0 > st.grid.height - rows)
            throw tav::cli::UsageError("the block's rows are not rows of the map");
        auto b = std::make_unique<MapBlock>();
        b->cells = static_cast<std::size_t>(rows) * st.grid.width;
        b->window = {0, row0, st.grid.width, rows};
        if (static_cast<std::size_t>(values.size()) != st.items.size())
            throw tav::cli::UsageError("the block has not the map's items");
        b->read.resize(st.items.size());
        for (R_xlen_t k = 0; k < values.size(); ++k) {
            if (st.native[k]) {
                b->toRead.push_back(k);
                b->values.push_back(nullptr);  // set once read
                b->cellStep.push_back(12);
                b->periodStep.push_back(1);
                continue;
            }
            SEXP v = values[k];
            if (TYPEOF(v) != REALSXP || static_cast<std::size_t>(XLENGTH(v)) != b->cells * 12)
                throw tav::cli::UsageError("the block's values do not fit its cells");
            b->values.push_back(REAL(v));
            b->cellStep.push_back(1);
            b->periodStep.push_back(b->cells);
        }
        b->readsLeft = b->toRead.size();
        QuietGdal quiet;
        if (st.latitudes) st.latitudes->Find({0, row0, st.grid.width, rows}, b->latitude);
        b->bands.resize(b->cells * tav::map::kBandCount);
        b->fault.assign(b->cells, tav::map::kCellOk);
        b->failAt = b->cells;
        // The threads read R's vectors without R: they stay alive until the block is finished.
        b->keep = values;
        R_PreserveObject(b->keep);
        MapBlock& block = *b;
        st.block = std::move(b);
        if (st.pool->Size() == 0) {
            Work(st, block);
            block.waiter.Done();
        } else {
            block.left = st.pool->Size();
            block.job = [&st, &block](int) {
                Work(st, block);
                if (--block.left == 0) block.waiter.Done();
            };
            st.pool->Start(block.job);
        }
        return R_NilValue;
    });
}

// Waits for the block started last (watching for an interrupt) and returns its bands,
// band-major, NaN for nodata.
// [[Rcpp::export(.tav_map_finish)]]
SEXP tav_map_finish(SEXP setup) {
    return Guarded([&]() -> SEXP {
        MapSetup& st = const_cast<MapSetup&>(ParsedOf<MapSetup>(setup, "map"));
        if (!st.block) throw tav::cli::UsageError("no block of the map is being predicted");
        MapBlock& b = *st.block;
        const bool interrupted = b.waiter.Wait(b.cancel);
        if (st.pool->Size() > 0) st.pool->Wait();
        std::unique_ptr<MapBlock> done = std::move(st.block);
        R_ReleaseObject(b.keep);
        if (interrupted) return List::create(_["interrupted"] = true);
        if (b.failAt < b.cells) throw tav::FatalError(b.failure);
        for (uint8_t f : b.fault) {
            if (f == tav::map::kCellOk) continue;
            ++st.warnings.cells[f];
            if (f == tav::map::kCellSoilStopped) ++st.warnings.stoppedBySoil[st.files.soilPath];
        }
        NumericVector out(Rcpp::no_init(b.bands.size()));
        std::copy(b.bands.begin(), b.bands.end(), out.begin());
        return out;
    });
}

// The warnings of the cells predicted so far, one line each, as `tav map` prints them.
// [[Rcpp::export(.tav_map_warnings)]]
SEXP tav_map_warnings(SEXP setup) {
    return Guarded([&]() -> SEXP {
        return wrap(tav::map::WarningText(ParsedOf<MapSetup>(setup, "map").warnings));
    });
}

// The suite's one class palette: the name and colour of each rating's class, and the colour of
// a cell without a season.
// [[Rcpp::export(.tav_palette)]]
SEXP tav_palette() {
    return Guarded([&]() -> SEXP {
        CharacterVector className(10), classColour(10), ratingColour(10);
        for (int r = 0; r <= 9; ++r) {
            const tav::palette::RatingClass& c = tav::palette::RatingClassOf(r);
            className[r] = c.name;
            classColour[r] = c.ClassColour().hex;
            ratingColour[r] = tav::palette::RatingColour(r).hex;
        }
        CharacterVector classes;
        for (const auto& c : tav::palette::kRatingClasses) classes.push_back(c.name);
        return List::create(_["classes"] = classes, _["class_of"] = className,
                            _["class_colour"] = classColour, _["rating_colour"] = ratingColour,
                            _["no_season"] = tav::palette::kNoSeason.hex,
                            _["no_season_name"] = tav::palette::kNoSeasonName,
                            _["perennial_name"] = tav::palette::kPerennialName);
    });
}
