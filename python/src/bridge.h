// The Python module's one contact with the suite: the engine, the map's cell code and the thread
// pool are used here and nowhere else in the module (result_dict.h builds a result's dict through
// the JSON renderer's members). Everything this header declares is plain C++ (no Python), so the
// bindings stay a thin layer over it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tav {
struct PredictionResult;
}

namespace tavpy {

// A file that cannot be read or used: `message` is the command line's `FILE:LINE: reason`.
struct FileError : std::runtime_error {
    FileError(const std::string& text, std::string inFile, long atLine, std::string why)
        : std::runtime_error(text),
          message(text),
          file(std::move(inFile)),
          line(atLine),
          reason(std::move(why)) {}
    std::string message;  // whole: a name from a damaged file may hold a NUL byte
    std::string file;
    long line = 0;
    std::string reason;
};

// A value that cannot be used (a kind, a start, an array's shape): Python's ValueError.
struct BadValue : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Long work stopped because `interrupted` said so (Ctrl-C); the Python error is already set.
struct Interrupted {};

// Asked from the waiting thread every few hundredths of a second while the threads of a batch or
// a grid work; true stops them.
using InterruptCheck = std::function<bool()>;

// --- Files read once -------------------------------------------------------------------------

struct PlantData;
struct SoilData;
struct ClimateData;

struct Plant {
    std::shared_ptr<const PlantData> data;
    std::string path, name;
    std::vector<std::string> identification;
    std::vector<std::array<float, 30>> blocks;  // blocks[f - 1][r - 1] is T(f, r)
    float nld = 0, potentialRootingDepth = 0, nominatedHeight = 0, optdu = 0, sumdu = 0, petcf = 0;
    bool perennial = false;
};

struct Soil {
    std::shared_ptr<const SoilData> data;
    std::string path, name;
    std::string siteName;  // "" when the file has no site line
    bool hasSiteName = false;
    std::vector<std::pair<int, float>> items;  // (item, value) in the file's order
};

struct Climate {
    std::shared_ptr<const ClimateData> data;
    std::string path, name;
    int kind = 0;  // from the extension; 0 when it names none
    std::string siteName;
    std::array<std::string, 12> periods;
    std::array<std::array<float, 12>, 11> items;  // items[i - 1][p - 1]
};

// The names of climate items 1 to 11 (rain ... wind_max).
const std::array<const char*, 11>& ItemNames();

// FileError for a file that cannot be read.
Plant ReadPlant(const std::string& path);
Soil ReadSoil(const std::string& path);
Climate ReadClimate(const std::string& path);

// A climate kind from 1 to 6 or an extension ("CML", ".cmv"); BadValue otherwise.
int ParseKind(const std::string& text);
void CheckKind(int kind);

// The schema version of the command line's JSON.
int SchemaVersion();

// --- One run ---------------------------------------------------------------------------------

// One prediction from a fresh state (`kind` 0: the climate's own), as `tav predict` makes it (the
// signs of files cut short among its warnings). The result is this thread's, kept from call to
// call: it holds until the thread's next prediction. FileError when a file cannot be used,
// BadValue for a kind the climate disagrees with.
const tav::PredictionResult& Predict(const Plant& plant, const Soil& soil, const Climate& climate,
                                     int kind);

// The command line's JSON object of one prediction, Predict's result as text.
std::string PredictJson(const Plant& plant, const Soil& soil, const Climate& climate, int kind);

// --- A batch ---------------------------------------------------------------------------------

struct BatchRun {
    const Plant* plant;
    const Soil* soil;
    const Climate* climate;
};

// The tables a batch gives, by the names of `tav batch --table`; BadValue for another name.
std::vector<std::string> TableNames();

// The table's CSV as `tav batch --format csv` writes it (header first), and the message
// (`FILE:LINE: reason`) of each run that failed, in run order.
struct BatchResult {
    std::string csv;
    std::vector<std::string> errors;
};

// The runs in order with the carry-over of a command-line batch (the first from a fresh state;
// what a run's files leave out keeps the values of the runs before), on `jobs` threads of the
// suite's pool, into the table named `table` (one of TableNames()). `kind` 0: each climate's own.
// Throws Interrupted when `interrupted` stops it.
BatchResult PredictBatch(const std::vector<BatchRun>& runs, int kind, int jobs,
                         const std::string& table, const InterruptCheck& interrupted);

// The runs of a MULTFILE.TMP run list at `path`, as `tav batch --run-list` makes them: plant
// names (columns 1-12) in `plantDir`, soil names (15-26) in SOILS/, climate names (29-40) in the
// folder of `kind` (0: the kind the climate names' extensions agree on, BadValue when they do
// not); blank lines are no runs. Each distinct file is read once; one that cannot be read fails
// its runs. FileError when the list cannot be read, names a file with a NUL byte, or names a
// climate file whose own kind is another (the command line's messages, before any run).
BatchResult PredictRunList(const std::string& path, const std::string& plantDir, int kind, int jobs,
                           const std::string& table, const InterruptCheck& interrupted);

// --- A grid ----------------------------------------------------------------------------------

struct GridInput {
    int kind = 0, start = 1;
    long long height = 0, width = 0;
    // Item i as a C-ordered (12, height, width) array of float32 or float64; null: left out.
    std::array<const void*, 11> items{};
    std::array<bool, 11> single{};  // float32 rather than float64
    // Latitudes (float64) when there is no day length: one per row or one per cell.
    const double* latitude = nullptr;
    bool latitudePerCell = false;
    // The soil class of each cell (float64, NaN nodata) when the soils are given by class.
    const double* soilClass = nullptr;
};

// One soil for every cell, or a soil for each class value of the cells.
struct GridSoils {
    std::vector<const Soil*> soils;
    std::map<long long, int> byClass;  // class -> index into soils; empty: soils[0] for all
};

struct GridOutput {
    // (12, height, width) and (height, width), NaN where a cell has no value.
    float* lgs = nullptr;
    float* ovlr = nullptr;
    float* bestStart = nullptr;
    float* bestOvlr = nullptr;
    float* windowSize = nullptr;  // the sowing window: its starts, and them as a 12-bit mask
    float* windowMask = nullptr;
    std::string warnings;  // one line per cause of cells left without a prediction
};

// Every cell as `tav map` predicts it. BadValue for a kind or start that is not one, a missing
// item or a perennial plant; FileError when the plant or a soil cannot be used.
void PredictGrid(const Plant& plant, const GridSoils& soils, const GridInput& in, GridOutput& out,
                 int jobs, const InterruptCheck& interrupted);

// Threads for `jobs` (0 or less: every core).
int JobCount(int jobs);

}  // namespace tavpy
