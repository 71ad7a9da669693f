// The files of one map run appear as one set: every output is written into a work folder beside
// them and moved into place when all are complete. The work folder holds a list of its files
// before the first move, so that a run stopped among the moves is finished by the next run into
// the same folder (and a work folder without that list is removed): a reader finds the old set or
// the new one. The signals that end the program remove the work folder.
#pragma once

#include <string>
#include <vector>

#include "batch/work_file.h"

namespace tav::map {

// FatalError when `path` is an existing file without write permission (kept by its owner's
// choice), or an existing path that is not a regular file.
void RefuseReadOnlyOutput(const std::string& path);

class OutputSet {
  public:
    // `names`: the files of the set, by their names in `outDir`. Finishes or removes what an
    // earlier run of the same `plant` left in `outDir`, refuses read-only outputs, and makes the
    // work folder.
    OutputSet(std::string outDir, const std::string& plant, std::vector<std::string> names);
    ~OutputSet();  // a set never committed is removed
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // Where the file `name` is made.
    std::string Path(const std::string& name) const;
    const std::string& Folder() const { return work_; }
    // Moves every file of the work folder (but those whose names start with a dot: work files of
    // the work) into place, each with the permissions of the file it replaces (or of a new file).
    // FatalError when a file of `names` is missing, an output has become read-only, or a move
    // fails.
    void Commit();

  private:
    std::string outDir_, work_;
    std::vector<std::string> names_;
    batch::RemovedOnSignal removal_;  // the work folder, by the signals that end the program
    bool committed_ = false;
};

// Finishes the moves of a set whose run stopped after it listed its files, or removes a set that
// never got that far; only for work folders of `plant` whose process has ended.
void RecoverOutputSets(const std::string& outDir, const std::string& plant);

}  // namespace tav::map
