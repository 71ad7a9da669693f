// One run's section of a page: the header and every chart of the run, then its warnings.
#pragma once

#include <string>

#include "tav/engine/prediction.h"

namespace tav::html {

// `run` is the run's number in a batch (its section's id is "run-<run>"), 0 for a single
// prediction (id "run"). `date` is shown in the header.
void WriteRunSection(std::string& out, const PredictionResult& r, int run, const std::string& date);

// The run's name: "PLANT × SOIL × CLIMATE" (unescaped).
std::string RunTitle(const std::string& plant, const std::string& soil, const std::string& climate);

// The message of an early end, as the report gives it ("" for RunEnd::Complete).
const char* StopMessage(RunEnd end);

}  // namespace tav::html
