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

// The runs of a batch, held compactly: the distinct plant, soil and climate files once each, and
// each run as three indices among them (none at all for every combination of three lists), so a
// long batch costs a few bytes a run.
class RunList {
  public:
    struct Indices {
        int plant = 0, soil = 0, climate = 0;
    };

    // Every combination, in the order MULTITAV writes its run list: plants outermost, climates
    // innermost.
    static RunList Combine(const std::vector<std::string>& plants,
                           const std::vector<std::string>& soils,
                           const std::vector<std::string>& climates, int kind);
    // The runs of a MULTFILE.TMP run list: plant names in columns 1-12 (files in plantDir), soil
    // names in 15-26 (in SOILS/), climate names in 29-40 (in the folder of `kind`); a blank line
    // is no run, as in TAV. FatalError when the list cannot be read.
    static RunList Read(const std::string& path, const std::string& plantDir, int kind);

    long long size() const { return size_; }
    Indices indicesOf(long long run) const;  // run from 1
    // The files of run `run` (from 1) into `files`, whose strings keep their storage.
    void filesOf(long long run, PredictionFiles& files) const;

    // The distinct files (a file named twice in a list is there twice).
    const std::vector<PredictionFiles>& plants() const { return plants_; }
    const std::vector<PredictionFiles>& soils() const { return soils_; }
    const std::vector<PredictionFiles>& climates() const { return climates_; }
    // True for every combination (no per-run indices).
    bool combined() const { return lines_.empty() && size_ > 0; }

  private:
    // Only the plant, the soil or the climate fields of each entry are used.
    std::vector<PredictionFiles> plants_, soils_, climates_;
    std::vector<Indices> lines_;  // per run (a run list read from a file)
    long long size_ = 0;
};

}  // namespace tav::cli
