// One prediction as a JSON object (schema 2): what `tav predict --format json` writes and what each
// line of `tav batch --format jsonl` holds. docs/results-formats.md names every member.
#pragma once

#include <string>
#include <string_view>

#include "tav/engine/prediction.h"

namespace tav::json {

inline constexpr int kSchemaVersion = 2;

// Appends the object of one prediction, without a line end. `run` is the run's number in a
// batch (written as "run"), or 0 for a single prediction (no "run" member).
void AppendResult(std::string& out, const PredictionResult& result, long long run = 0);

// Appends the object of a run that could not be made: its files, stop "error" and the message,
// every result member null.
void AppendError(std::string& out, const PredictionFiles& files, std::string_view message,
                 long long run = 0);

}  // namespace tav::json
