// The progress line of a long command on standard error (runs or cells done of the total, their
// rate), redrawn in place at most five times a second. Shown only when standard error is a
// terminal.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace tav::batch {

class Progress {
  public:
    // What the line shows, drawn after a carriage return: made from the count done, the total,
    // the rate per second and the seconds left at that rate.
    using Line = std::function<std::string(long long done, long long total, double rate,
                                           long long secondsLeft)>;
    // `enabled` false (--quiet) keeps it silent; so does an stderr that is not a terminal.
    Progress(long long total, bool enabled, Line line);
    ~Progress();  // End()
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Records that `done` are finished; redraws when the last drawing is 0.2 s old, or all are
    // done.
    void Update(long long done);
    // Draws the whole total once more if the last drawing did not, and ends the line.
    void End();

    // The line of a batch: "N of T runs  R runs/s  M:SS left".
    static std::string RunsLine(long long done, long long total, double rate,
                                long long secondsLeft);
    // The line of a map step `what`: "tav map: WHAT N of T cells (P%), R cells/s".
    static Line CellsLine(std::string what);

  private:
    void Draw(long long done, std::chrono::steady_clock::time_point now);

    long long total_;
    bool shown_;
    bool drawn_ = false, ended_ = false;
    long long drawnDone_ = -1;
    Line line_;
    std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace tav::batch
