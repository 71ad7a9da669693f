// The run list of a command-line batch: every combination of the plant, soil and climate files
// given (plants outermost, climates innermost), or the lines of a MULTFILE.TMP run list.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/run_list.h"
#include "tav/engine/prediction.h"

namespace tav::batch {
class ThreadPool;
}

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

// The runs of a batch: the distinct plant, soil and climate files once each, and each run as
// three indices among them. The runs are read in order through a Cursor: every combination of
// three lists by arithmetic, a run-list file line by line again, so that a long batch is never
// held whole.
class RunList {
  private:
    // What the reading of a run list keeps from the line before.
    struct LineState {
        char head[28];  // the plant and soil fields with their blanks
        std::size_t headSize = 0;
        int last[3] = {-1, -1, -1};  // the line's plant, soil and climate indices
    };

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
    // names in 15-26 (in SOILS/), climate names in 29-40 (in the folder of `kind`); lines end as
    // TAV ends them (CR LF, LF or a CR alone) and a blank line is no run. The file stays open for
    // the cursors. FatalError when the list cannot be read.
    // `newFile`, when given, is told of each distinct file as it is found: its kind (0 plant,
    // 1 soil, 2 climate) and its entry, in the order of the indices.
    // With `pool` (threads of its own, its task queue open) a long list is read in slices on
    // the pool's threads and this one; the runs, files and indices are those of one reading.
    using NewFile = std::function<void(int k, const PredictionFiles& file)>;
    static RunList Read(const std::string& path, const std::string& plantDir, int kind,
                        const NewFile* newFile = nullptr, batch::ThreadPool* pool = nullptr);

    // The runs in order, from the first. A run-list file has one reading position: one cursor at
    // a time.
    class Cursor {
      public:
        explicit Cursor(const RunList& list);
        // The next run's indices; FatalError when a run-list file no longer gives the runs it
        // gave when it was read.
        Indices Next();

      private:
        const RunList& list_;
        long long run_ = 0;  // runs returned
        std::string line_;
        LineState state_;
    };

    long long Size() const { return size_; }
    // The files of the run with indices `i` into `files`, whose strings keep their storage.
    void FilesOf(const Indices& i, PredictionFiles& files) const;
    // The same where `files` holds the files of the run with indices `held`: only the files that
    // differ are copied (a batch keeps its plant and soil for many runs). `held` becomes `i`.
    void FilesOf(const Indices& i, PredictionFiles& files, Indices& held) const;

    // The distinct files (a file named twice in a list is there twice).
    const std::vector<PredictionFiles>& Plants() const { return plants_; }
    const std::vector<PredictionFiles>& Soils() const { return soils_; }
    const std::vector<PredictionFiles>& Climates() const { return climates_; }
    // True for every combination of three lists.
    bool Combined() const { return !file_; }

  private:
    using AddField = std::function<int(int k, std::string_view field)>;
    // What one slice of a run list holds: its runs and the fields it names, each kind in the
    // order of first use.
    struct Slice {
        long long runs = 0;
        std::vector<std::string> fields[3];
    };
    // The lines of `file` (a slice of the run list) indexed among their own fields.
    static Slice ReadSlice(RunListFile& file);
    // Where the slices of the run list `file` start: line starts near equal shares of its
    // bytes, the first 0, the last the file's size.
    static std::vector<long long> SliceStarts(const RunListFile& file, int slices);
    // The indices of a run-list line into `s.last`; a field not known is given to `add` for its
    // index, or makes the answer false when `add` is null.
    bool IndexLine(std::string_view line, LineState& s, const AddField* add) const;
    // The index of field `k` (0 plant, 1 soil, 2 climate) among those known, `after` the index
    // of the same field on the line before; -1 when not known.
    int KnownIndex(int k, std::string_view field, int after) const;

    // Only the plant, the soil or the climate fields of each entry are used.
    std::vector<PredictionFiles> plants_, soils_, climates_;
    long long size_ = 0;
    // A run list read from a file: the file, open, and each field's index by its text.
    std::shared_ptr<RunListFile> file_;
    std::map<std::string, int, std::less<>> known_[3];
    std::vector<std::string> fields_[3];  // by index
};

}  // namespace tav::cli
