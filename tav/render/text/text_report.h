// The text report of one run made from named files: the bytes of the report file TAV writes for
// the run, or what a TAV batch adds to its batch output file for it.
#pragma once

#include <string>

#include "tav/engine/engine_state.h"
#include "tav/engine/prediction.h"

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

// The report of one prediction, with CR LF line ends, exactly as TAV writes it. `state` carries
// over from run to run as in PredictFromFiles; the extract's page breaks (one after every third
// extract of a batch) are counted in state.lastLinesCount. `result`, when given, receives the
// prediction's results. A file that cannot be read or used, or an unknown mode, is a FatalError.
std::string TextReport(EngineState& state, const PredictionFiles& files,
                       const TextReportOptions& options, PredictionResult* result = nullptr);

// The same from files read once for many runs; `climate` null reads the climate file of `files`.
std::string TextReportParsed(EngineState& state, const PredictionFiles& files,
                             const ParsedPlant& plant, const ParsedSoil& soil,
                             const ParsedClimate* climate, const TextReportOptions& options,
                             PredictionResult* result = nullptr);

}  // namespace tav
