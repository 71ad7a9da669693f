// The bytes one run adds to a subcommand's output in each format, and the state it leaves for the
// next run of a batch.
#pragma once

#include <string>

#include "tav/engine/engine_state.h"
#include "tav/engine/prediction.h"
#include "tav/render/csv/result_csv.h"

namespace tav::cli {

enum class Format { Text, Json, Jsonl, Csv };

// "text", "json", "jsonl", "csv".
const char* FormatName(Format format);

struct RunOptions {
    Format format = Format::Text;
    csv::Table table = csv::Table::Seasons;
    std::string mode = "FULL";  // the report mode of the text format
    std::string user;           // the name in a text report's header
    bool header = false;        // a text report starts with the header of a standalone start
    bool batch = false;         // JSON objects carry their run number
};

// What is written before the first run and after the last (the CSV header).
std::string OutputHead(const RunOptions& options);

// Runs one prediction on `state` and appends its bytes to `out`. A run that fails leaves the
// state as a replay of it leaves it (or as it was, when the replay fails too), appends the
// format's error row, and returns the message (`FILE:LINE: reason`); else returns "".
std::string AppendRun(std::string& out, EngineState& state, EngineState& spare,
                      const PredictionFiles& files, long long run, const RunOptions& options);

// Leaves `state` as running the prediction would leave it, for a worker that starts later in the
// run list; a run that cannot be made leaves it unchanged (as AppendRun does). `spare` is scratch.
void ReplayRun(EngineState& state, EngineState& spare, const PredictionFiles& files,
               const RunOptions& options);

}  // namespace tav::cli
