// Benchmarks of the prediction engine: whole predictions from files parsed once, the parsing of
// each kind of file and of a batch's run list, and the text report. Run from anywhere: the sample
// working directory of the source tree supplies the files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "tav/cli/run_list.h"
#include "tav/cli/text_run.h"
#include "tav/engine/climate_input.h"
#include "tav/engine/factors.h"
#include "tav/engine/file_run.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction.h"
#include "tav/engine/run_driver.h"
#include "tav/engine/soil.h"
#include "tav/render/csv/result_csv.h"
#include "tav/render/json/result_json.h"

namespace {

using namespace tav;

const std::string kSample = std::string(TAV_SOURCE_DIR) + "/sample/";

// Plants, soils and climates (monthly, ten-day and weekly, actual and average) of the sample.
const char* const kPlants[] = {"MAIZE.PLT",   "WHEAT.PLT",  "SORGHUM.PLT",
                               "SOYBEAN.PLT", "POTATO.PLT", "LETTUCE.PLT"};
const char* const kSoils[] = {"DEEPLOAM.SOL", "FERRAL.SOL", "SAND.SOL", "HEAVYCLY.SOL"};
const char* const kClimates[] = {"MONTHS/ACTUAL/DESMOINE.CML",   "MONTHS/ACTUAL/KUALALUM.CML",
                                 "MONTHS/AVERAGE/OXFORD.CMV",    "TENDAYS/ACTUAL/NIAMEY.CTL",
                                 "TENDAYS/AVERAGE/KUALALUM.CTV", "WEEKS/ACTUAL/OXFORD.CWL",
                                 "WEEKS/AVERAGE/DESMOINE.CWV"};

struct Inputs {
    std::vector<ParsedPlant> plants;
    std::vector<ParsedSoil> soils;
    std::vector<ParsedClimate> climates;
    struct Run {
        PredictionFiles files;
        std::size_t plant, soil, climate;
    };
    std::vector<Run> runs;  // combinations that reach their seasons (no early stop, no perennial)
};

EngineState FreshState() {
    EngineState e;
    LoadFactorNames(e);
    return e;
}

const Inputs& BenchInputs() {
    static const Inputs in = [] {
        Inputs i;
        for (const char* p : kPlants)
            i.plants.push_back(ParsePlantFile(kSample + "PLANTS/GENERAL/" + p));
        for (const char* s : kSoils) i.soils.push_back(ParseSoilFile(kSample + "SOILS/" + s));
        for (const char* c : kClimates)
            i.climates.push_back(ParseClimateFile(kSample + "CLIMATES/" + c));
        EngineState e = FreshState();
        PredictionResult r;
        for (std::size_t p = 0; p < i.plants.size(); ++p)
            for (std::size_t s = 0; s < i.soils.size(); ++s)
                for (std::size_t c = 0; c < i.climates.size(); ++c) {
                    PredictionFiles f;
                    f.plantPath = i.plants[p].path;
                    f.soilPath = i.soils[s].path;
                    f.climatePath = i.climates[c].input.path;
                    f.plantName = kPlants[p];
                    f.soilName = kSoils[s];
                    f.climateName = f.climatePath.substr(f.climatePath.rfind('/') + 1);
                    f.climateKind = ClimateKindOfPath(f.climateName);
                    try {
                        PredictParsed(e, f, i.plants[p], i.soils[s], i.climates[c], r);
                    } catch (...) {
                        continue;
                    }
                    if (r.end == RunEnd::Complete && !r.perennial) i.runs.push_back({f, p, s, c});
                }
        return i;
    }();
    return in;
}

// Full predictions, cycling over the runs; items per second = predictions per second.
void BM_Predict(benchmark::State& state) {
    const Inputs& in = BenchInputs();
    if (in.runs.empty()) {
        state.SkipWithError("no sample run reaches its seasons");
        return;
    }
    EngineState e = FreshState();
    PredictionResult result;
    std::size_t k = 0;
    for (auto _ : state) {
        const Inputs::Run& run = in.runs[k];
        PredictParsed(e, run.files, in.plants[run.plant], in.soils[run.soil],
                      in.climates[run.climate], result);
        benchmark::DoNotOptimize(result.lgs.data());
        benchmark::ClobberMemory();
        if (++k == in.runs.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["distinct_runs"] = static_cast<double>(in.runs.size());
}
BENCHMARK(BM_Predict);

// A map's cells: one plant and one soil made once (PrepareRunStart), each cell a run from a copy
// of that start with a climate of its own (PredictFromStart): the four sample stations' monthly
// averages, varied as scripts/bench_map.sh varies them (rain by 4 mm steps, the temperatures by
// -5 to 5 degrees). Items per second = cells per second of the engine alone.
void BM_PredictFromStart(benchmark::State& state) {
    static const std::vector<ParsedClimate> cells = [] {
        std::vector<ParsedClimate> all;
        for (const char* station : {"DESMOINE", "KUALALUM", "NIAMEY", "OXFORD"}) {
            const ParsedClimate base =
                ParseClimateFile(kSample + "CLIMATES/MONTHS/AVERAGE/" + station + ".CMV");
            for (int row = 0; row < 50; ++row)
                for (int col = 0; col < 11; ++col) {
                    ParsedClimate c = base;
                    for (std::size_t p = 0; p < 12; ++p) {
                        c.input.items[0][p] += static_cast<float>(row * 4);
                        c.input.items[6][p] += static_cast<float>(col - 5);
                        c.input.items[7][p] += static_cast<float>(col - 5);
                        c.input.items[8][p] += static_cast<float>(col - 7);
                    }
                    all.push_back(c);
                }
        }
        return all;
    }();
    const ParsedPlant plant = ParsePlantFile(kSample + "PLANTS/GENERAL/MAIZE.PLT");
    const ParsedSoil soil = ParseSoilFile(kSample + "SOILS/DEEPLOAM.SOL");
    const RunSettings settings = SettingsForKind(2);
    const RunStart start = PrepareRunStart(EngineState{}, settings, plant, soil);
    const RunNames names{"MAIZE.PLT", "DEEPLOAM.SOL", "CELL", 2, ""};
    EngineState scratch;
    PredictionResult result;
    std::size_t k = 0;
    for (auto _ : state) {
        RunInputs in{&plant, &soil, &cells[k]};
        PredictFromStart(scratch, start, settings, in, names, result);
        benchmark::DoNotOptimize(result.lgs.data());
        benchmark::ClobberMemory();
        if (++k == cells.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PredictFromStart);

// The runs of a batch's working directory (TAV_BENCH_DIR, as scripts/make_bench_data.sh makes
// it: every plant x soil x monthly actual climate, in MULTITAV's order) with their CSV rows, on 1
// and on 8 threads at once, each thread with a state and a buffer of its own: a batch's work with
// nothing shared but the parsed files and no thread waiting for another. The ratio of the two is
// what this machine gives eight threads of that work, the ceiling of `tav batch --jobs 8`.
void BM_BatchRunsOnThreads(benchmark::State& state) {
    struct Batch {
        std::vector<ParsedPlant> plants;
        std::vector<ParsedSoil> soils;
        std::vector<ParsedClimate> climates;
        std::vector<PredictionFiles> files;  // by run
        std::vector<std::size_t> p, s, c;
    };
    static const Batch* batch = []() -> const Batch* {
        const char* dir = std::getenv("TAV_BENCH_DIR");
        if (!dir) return nullptr;
        namespace fs = std::filesystem;
        const auto sorted = [](const fs::path& folder, const std::string& ext) {
            std::vector<std::string> paths;
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path().extension() == ext) paths.push_back(e.path().string());
            std::sort(paths.begin(), paths.end());
            return paths;
        };
        auto* b = new Batch;
        const fs::path d(dir);
        for (const auto& path : sorted(d / "PLANTS/GENERAL", ".PLT"))
            b->plants.push_back(ParsePlantFile(path));
        for (const auto& path : sorted(d / "SOILS", ".SOL"))
            b->soils.push_back(ParseSoilFile(path));
        for (const auto& path : sorted(d / "CLIMATES/MONTHS/ACTUAL", ".CML"))
            b->climates.push_back(ParseClimateFile(path));
        for (std::size_t p = 0; p < b->plants.size(); ++p)
            for (std::size_t s = 0; s < b->soils.size(); ++s)
                for (std::size_t c = 0; c < b->climates.size(); ++c) {
                    PredictionFiles f;
                    f.plantPath = b->plants[p].path;
                    f.soilPath = b->soils[s].path;
                    f.climatePath = b->climates[c].input.path;
                    f.plantName = fs::path(f.plantPath).filename().string();
                    f.soilName = fs::path(f.soilPath).filename().string();
                    f.climateName = fs::path(f.climatePath).filename().string();
                    f.climateKind = 1;
                    b->files.push_back(f);
                    b->p.push_back(p);
                    b->s.push_back(s);
                    b->c.push_back(c);
                }
        return b;
    }();
    if (!batch || batch->files.empty()) {
        state.SkipWithError("set TAV_BENCH_DIR to a directory made by make_bench_data.sh");
        return;
    }
    EngineState e = FreshState();
    PredictionResult result;
    std::string out;
    // Each thread starts at its own place in the run list.
    std::size_t k = batch->files.size() * static_cast<std::size_t>(state.thread_index()) /
                    static_cast<std::size_t>(state.threads());
    for (auto _ : state) {
        try {
            PredictParsed(e, batch->files[k], batch->plants[batch->p[k]], batch->soils[batch->s[k]],
                          batch->climates[batch->c[k]], result);
            csv::AppendRows(out, csv::Table::Seasons, static_cast<long long>(k + 1), result);
        } catch (const FatalError&) {
        }
        if (out.size() >= (1u << 16)) out.clear();
        if (++k == batch->files.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_BatchRunsOnThreads)->Threads(1)->Threads(8)->UseRealTime();

void BM_ParsePlant(benchmark::State& state) {
    const std::string path = kSample + "PLANTS/GENERAL/MAIZE.PLT";
    for (auto _ : state) {
        ParsedPlant p = ParsePlantFile(path);
        benchmark::DoNotOptimize(p.blocks.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ParsePlant);

void BM_ParseSoil(benchmark::State& state) {
    const std::string path = kSample + "SOILS/DEEPLOAM.SOL";
    for (auto _ : state) {
        ParsedSoil s = ParseSoilFile(path);
        benchmark::DoNotOptimize(s.items.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ParseSoil);

void BM_ParseClimate(benchmark::State& state) {
    const std::string path = kSample + "CLIMATES/MONTHS/ACTUAL/OXFORD.CML";
    for (auto _ : state) {
        ParsedClimate c = ParseClimateFile(path);
        benchmark::DoNotOptimize(c.input.items.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ParseClimate);

// The text report of a run (the prediction included), in a mode: 0 FULL report file, 1 the
// LASTLINES extract of a batch.
void BM_TextReport(benchmark::State& state) {
    const Inputs& in = BenchInputs();
    if (in.runs.empty()) {
        state.SkipWithError("no sample run reaches its seasons");
        return;
    }
    TextReportOptions options;
    options.mode = state.range(0) == 0 ? "FULL" : "LASTLINES";
    options.header = false;
    options.lastRun = false;
    RunState e{FreshState(), {}};
    std::size_t k = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Inputs::Run& run = in.runs[k];
        const std::string text =
            TextReportParsed(e, run.files, in.plants[run.plant], in.soils[run.soil],
                             &in.climates[run.climate], options);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
        if (++k == in.runs.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TextReport)->Arg(0)->Arg(1)->ArgName("lastlines");

// The results of every run, made once, for the renderers' benchmarks.
const std::vector<PredictionResult>& Results() {
    static const std::vector<PredictionResult> all = [] {
        const Inputs& in = BenchInputs();
        std::vector<PredictionResult> r(in.runs.size());
        EngineState e = FreshState();
        for (std::size_t k = 0; k < in.runs.size(); ++k) {
            const Inputs::Run& run = in.runs[k];
            PredictParsed(e, run.files, in.plants[run.plant], in.soils[run.soil],
                          in.climates[run.climate], r[k]);
        }
        return r;
    }();
    return all;
}

// One run's JSON object (a jsonl line), cycling over the results.
void BM_RenderJson(benchmark::State& state) {
    const std::vector<PredictionResult>& all = Results();
    std::string out;
    std::size_t k = 0, bytes = 0;
    for (auto _ : state) {
        out.clear();
        json::AppendResult(out, all[k], static_cast<long long>(k + 1));
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
        if (++k == all.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RenderJson);

// One run's CSV rows: 0 the seasons table, 1 the calendar table.
void BM_RenderCsv(benchmark::State& state) {
    const std::vector<PredictionResult>& all = Results();
    const csv::Table table = state.range(0) == 0 ? csv::Table::Seasons : csv::Table::Calendar;
    std::string out;
    std::size_t k = 0, bytes = 0;
    for (auto _ : state) {
        out.clear();
        csv::AppendRows(out, table, static_cast<long long>(k + 1), all[k]);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
        if (++k == all.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RenderCsv)->Arg(0)->Arg(1)->ArgName("calendar");

// A command-line batch's run list of 27,000 lines (30 plants x 30 soils x 30 climates, in
// MULTITAV's order): read once for its files, then streamed run by run; items = runs.
void BM_ReadRunList(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tav-bench-runs-" + std::to_string(::getpid()) + ".TMP"))
                                 .string();
    {
        std::ofstream out(path, std::ios::binary);
        char line[64];
        for (int p = 1; p <= 30; ++p)
            for (int s = 1; s <= 30; ++s)
                for (int c = 1; c <= 30; ++c) {
                    std::snprintf(line, sizeof line,
                                  "P%02d.PLT       S%02d.SOL       C%02d.CML\r\n", p, s, c);
                    out << line;
                }
    }
    long long runs = 0;
    for (auto _ : state) {
        const cli::RunList list = cli::RunList::Read(path, "PLANTS/GENERAL/", 1);
        cli::RunList::Cursor cursor(list);
        for (long long r = 0; r < list.Size(); ++r) benchmark::DoNotOptimize(cursor.Next());
        runs += list.Size();
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(runs);
}
BENCHMARK(BM_ReadRunList);

}  // namespace

BENCHMARK_MAIN();
