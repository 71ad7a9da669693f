// The run list of a command-line batch: every combination of the plant, soil and climate files
// given (plants outermost, climates innermost), or the lines of a MULTFILE.TMP run list.
#pragma once

#include <string>
#include <vector>

#include "tav/engine/prediction.h"

namespace tav::cli {

// Splits comma-separated lists and expands each glob pattern (a part with *, ? or [) to the
// matching paths sorted by name. A pattern that matches nothing is a UsageError; a plain path is
// kept as given (a missing file fails its runs, not the batch).
std::vector<std::string> ExpandPathLists(const std::vector<std::string>& lists,
                                         const std::string& option);

// The files of one run given by paths; `kind` 0 takes the kind from the climate file's extension
// (UsageError when it names none).
PredictionFiles FilesOfRun(const std::string& plant, const std::string& soil,
                           const std::string& climate, int kind);

// Every combination, in the order MULTITAV writes its run list.
std::vector<PredictionFiles> CombineRuns(const std::vector<std::string>& plants,
                                         const std::vector<std::string>& soils,
                                         const std::vector<std::string>& climates, int kind);

// The runs of a MULTFILE.TMP run list: plant names in columns 1-12 (files in plantDir), soil
// names in 15-26 (in SOILS/), climate names in 29-40 (in the folder of `kind`); a blank line is
// no run, as in TAV. FatalError when the list cannot be read.
std::vector<PredictionFiles> ReadRunList(const std::string& path, const std::string& plantDir,
                                         int kind);

}  // namespace tav::cli
