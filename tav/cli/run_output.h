// The bytes one run adds to a subcommand's output in each format, and the state it leaves for the
// next run of a batch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/thread_pool.h"
#include "tav/cli/run_list.h"
#include "tav/cli/text_run.h"
#include "tav/engine/climate_input.h"
#include "tav/engine/cut_short.h"
#include "tav/engine/engine_state.h"
#include "tav/engine/input_cache.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction.h"
#include "tav/engine/soil.h"
#include "tav/render/csv/result_csv.h"

namespace tav::cli {

enum class Format { Text, Json, Jsonl, Csv, Html };

// "text", "json", "jsonl", "csv", "html".
const char* FormatName(Format format);

struct RunOptions {
    Format format = Format::Text;
    csv::Table table = csv::Table::Seasons;
    bool crlf = false;          // CSV and JSON lines end with CR LF rather than LF
    std::string mode = "FULL";  // the report mode of the text format
    std::string user;           // the name in a text report's header
    bool header = false;        // a text report starts with the header of a standalone start
    bool batch = false;         // JSON objects carry their run number; text is the batch's part
    long long lastRun = 0;      // the number of the last run of the whole run list (a batch)
    bool htmlSections = false;  // a batch page's runs get their full sections
    bool htmlPages = false;     // a batch page's runs get pages of their own
    std::string htmlDate;       // the date the HTML pages show
};

// A fresh program state, as TAV has it when it starts.
RunState FreshState();

// The files of a run, read once for every run that uses them (a batch reads each distinct file
// once; a file that cannot be read fails each run that reads it, as when read for the run).
struct RunInputs {
    const ParsedPlant* plant = nullptr;
    const ParsedSoil* soil = nullptr;
    const ParsedClimate* climate = nullptr;
};

// The signs of files cut short (tav/engine/cut_short.h): on stderr as `tav: FILE:LINE: warning:
// text`, and added to a result's warnings as `FILE:LINE: text`.
void PrintCutShortWarnings(const std::vector<CutShortNote>& notes);
void AddCutShortWarnings(PredictionResult& result, const RunInputs& inputs);

// Every distinct file of a run list, read once, and each run's inputs among them.
class ParsedRunList {
  public:
    // Reads the files as they are added, on the pool's threads (without threads, on this one in
    // finish), so that a batch reads them while it reads its run list.
    explicit ParsedRunList(batch::ThreadPool& pool);
    ~ParsedRunList();
    ParsedRunList(const ParsedRunList&) = delete;
    ParsedRunList& operator=(const ParsedRunList&) = delete;

    // The run list's next distinct file of kind k (0 plant, 1 soil, 2 climate), in the order of
    // the run list's indices (RunList::Read's NewFile).
    void Add(int k, const PredictionFiles& file);
    // Every file of `runs` (a combination of lists, whose files are known at once).
    void AddAll(const RunList& runs);
    // Returns when every file added is read (this thread helps); the first exception a read
    // threw is then thrown again. No file is added after.
    void Finish();

    RunInputs InputsOf(const RunList::Indices& run) const;

  private:
    batch::ThreadPool& pool_;
    InputCache files_;  // each distinct file, read on the pool
    // By the run list's indices.
    std::vector<const ParsedPlant*> plants_;
    std::vector<const ParsedSoil*> soils_;
    std::vector<const ParsedClimate*> climates_;
    bool finished_ = false;
};

// What is written before the first run and after the last (the CSV header).
std::string OutputHead(const RunOptions& options);

// Runs one prediction on `state` and appends its bytes to `out`. A run that fails keeps what it
// changed in the state before it failed (as the engine's replay does), appends the format's error
// row, and returns the message (`FILE:LINE: reason`); else returns "".
// `inputs` null reads the run's files.
std::string AppendRun(std::string& out, RunState& state, const PredictionFiles& files,
                      const RunInputs* inputs, long long run, const RunOptions& options);

// Replays a run list's runs in order on one state. A run with the plant and soil files of the run
// replayed before it changes nothing of what carries over (applying the same plant and soil
// again gives the same table and site values), so only a change of either is replayed; a LASTLINES
// text batch, whose replay counts each run's extract, replays every run.
class Replayer {
  public:
    explicit Replayer(RunState& state) : state_(state) {}
    // Whether advancing over a run with these inputs changes the state at all.
    bool Changes(const RunInputs* inputs, const RunOptions& options) const;
    void Advance(const PredictionFiles& files, const RunInputs* inputs, const RunOptions& options);

  private:
    RunState& state_;
    const ParsedPlant* plant_ = nullptr;
    const ParsedSoil* soil_ = nullptr;
};

// Leaves `state` as making the run would leave it, for a worker that starts later in the run list
// (cheap, except for a text batch in mode LASTLINES, whose page breaks count the runs' extracts).
void ReplayRun(RunState& state, const PredictionFiles& files, const RunInputs* inputs,
               const RunOptions& options);

}  // namespace tav::cli
