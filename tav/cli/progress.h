// The progress line of a long subcommand on standard error: runs done of the total, runs per
// second and the time left, redrawn in place. Shown only when standard error is a terminal.
#pragma once

#include <chrono>

namespace tav::cli {

class Progress {
  public:
    // `enabled` false (--quiet) keeps it silent; so does an stderr that is not a terminal.
    Progress(long long total, bool enabled);
    ~Progress();  // ends the line if one was drawn
    // Records that `done` runs are finished; redraws at most five times a second.
    void update(long long done);

  private:
    void draw(long long done);

    long long total_;
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace tav::cli
