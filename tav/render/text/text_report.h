// The text report of one finished run made from named files: the bytes of the report file TAV
// writes for the run, or what a TAV batch adds to its batch output file for it.
#pragma once

#include <string>

#include "tav/engine/engine_state.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction.h"
#include "tav/engine/run_steps.h"
#include "tav/render/text/report_copy.h"

namespace tav {

struct TextReportOptions {
    std::string mode = "FULL";  // "FULL", "SOIL", "CLIMATE", "PREDICN" or "LASTLINES"
    // The report header of the first run after a standalone start ("FULL" only, never in a batch
    // piece): the name on its
    // "by" line, and its date (DD-MM-YYYY) and time (HH:MM:SS); an empty date or time is the
    // clock's (TAV_CLOCK "MM-DD-YYYY HH:MM:SS" fixes it).
    bool header = true;
    std::string userName;
    std::string date;
    std::string time;
    // What a batch adds to its batch output file for the run (the report filtered by the mode,
    // with its page break) instead of the report file. Mode "LASTLINES" is always the batch's
    // extract. `lastRun`: the run is the last of its run list (the extract ends with a page break).
    bool batchPiece = false;
    bool lastRun = true;
};

// A FatalError unless `mode` is one of the five report modes.
void CheckReportMode(const std::string& mode);

// The report of one finished run, with CR LF line ends, exactly as TAV writes it: `state` as
// the run left it (before FinishRun), `end` how it ended, `plant` the plant file it read, `files`
// its names and climate kind. The extract's page breaks (one after every third extract of a
// batch) are counted in `pages`. An unknown mode is a FatalError.
std::string TextReportOf(const EngineState& state, RunEnd end, const PredictionFiles& files,
                         const ParsedPlant& plant, const TextReportOptions& options,
                         ReportPages& pages);

}  // namespace tav
