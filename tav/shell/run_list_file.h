// The run list MULTFILE.TMP, read line by line: the lines that make runs.
#pragma once

#include <string>
#include <string_view>

#include "common/files.h"

namespace tav {

// A line that is empty or all blanks names no files and is no run (a hand-written run list often
// ends with one).
bool isBlankRunLine(std::string_view line);

// The run list at `path` read as it is needed, so that a batch of any length holds one line of it
// at a time. Lines are split as readAllLines splits them; blank lines are skipped.
class RunListFile {
  public:
    // Opens the run list or throws FatalError naming it; `limit` as for LineStream.
    explicit RunListFile(const std::string& path, long long limit = kMaxReadFileSize)
        : lines_(path, limit) {}
    // Bytes `from` to `to` of the run list `whole` has open, as LineStream's slices.
    RunListFile(const RunListFile& whole, long long from, long long to)
        : lines_(whole.lines_, from, to) {}
    // The next line that makes a run; false at the end of the list.
    bool nextRun(std::string& line);
    // Back to the first run of the list that was opened.
    void rewind() { lines_.rewind(); }
    const std::string& path() const { return lines_.path(); }
    long long size() const { return lines_.size(); }
    long long skipLine() { return lines_.skipLine(); }

  private:
    LineStream lines_;
};

}  // namespace tav
