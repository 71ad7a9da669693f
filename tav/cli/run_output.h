// The bytes one run adds to a subcommand's output in each format, and the state it leaves for the
// next run of a batch.
#pragma once

#include <string>

#include "tav/engine/engine_state.h"
#include "tav/engine/prediction.h"
#include "tav/render/csv/result_csv.h"

namespace tav::cli {

enum class Format { Text, Json, Jsonl, Csv, Html };

// "text", "json", "jsonl", "csv", "html".
const char* FormatName(Format format);

struct RunOptions {
    Format format = Format::Text;
    csv::Table table = csv::Table::Seasons;
    std::string mode = "FULL";  // the report mode of the text format
    std::string user;           // the name in a text report's header
    bool header = false;        // a text report starts with the header of a standalone start
    bool batch = false;         // JSON objects carry their run number; text is the batch's part
    long long lastRun = 0;      // the number of the last run of the whole run list (a batch)
    bool htmlSections = false;  // a batch page's runs get their full sections
    std::string htmlDate;       // the date the HTML pages show
};

// A fresh program state, as TAV has it when it starts.
EngineState FreshState();

// What is written before the first run and after the last (the CSV header).
std::string OutputHead(const RunOptions& options);

// Runs one prediction on `state` and appends its bytes to `out`. A run that fails keeps what it
// changed in the state before it failed (as the engine's replay does), appends the format's error
// row, and returns the message (`FILE:LINE: reason`); else returns "".
std::string AppendRun(std::string& out, EngineState& state, const PredictionFiles& files,
                      long long run, const RunOptions& options);

// Leaves `state` as making the run would leave it, for a worker that starts later in the run list
// (cheap, except for a text batch in mode LASTLINES, whose page breaks count the runs' extracts).
void ReplayRun(EngineState& state, const PredictionFiles& files, const RunOptions& options);

}  // namespace tav::cli
