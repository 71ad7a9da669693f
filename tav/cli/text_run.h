// A run made from named files and its text report: the run driver, then the text renderer on the
// finished run.
#pragma once

#include <string>

#include "tav/engine/engine_state.h"
#include "tav/engine/prediction.h"
#include "tav/render/text/report_copy.h"
#include "tav/render/text/text_report.h"

namespace tav {

// What a run of text reports carries from run to run: the engine's state (a soil file's missing
// items keep the values of the files before it) and the page counter of the batch extracts.
struct RunState {
    EngineState engine;
    ReportPages pages;
};

// The report of one prediction, with CR LF line ends, exactly as TAV writes it. `state` carries
// over from run to run as in PredictFromFiles. `result`, when given, receives the prediction's
// results. A file that cannot be read or used, or an unknown mode, is a FatalError.
std::string TextReport(RunState& state, const PredictionFiles& files,
                       const TextReportOptions& options, PredictionResult* result = nullptr);

// The same from files read once for many runs; `climate` null reads the climate file of `files`.
std::string TextReportParsed(RunState& state, const PredictionFiles& files,
                             const ParsedPlant& plant, const ParsedSoil& soil,
                             const ParsedClimate* climate, const TextReportOptions& options,
                             PredictionResult* result = nullptr);

}  // namespace tav
