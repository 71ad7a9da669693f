/*
 * Redraws one status line on standard error and closes it with a single newline, from end() or
 * else the destructor, doing nothing when quiet or when standard error is no terminal.
 */
#include "tav/map/progress.h"

#include <unistd.h>

#include <cstdio>

namespace tav::map {

Progress::Progress(std::string what, long long total, bool quiet)
    : what_(std::move(what)),
      total_(total),
      shown_(!quiet && isatty(STDERR_FILENO)),
      started_(std::chrono::steady_clock::now()),
      last_(started_) {}

Progress::~Progress() {
    end();
}

void Progress::advance(long long done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // Limits redraws to one per 200 ms, except at done >= total_, so the finished count is still
    // shown.
    if (done < total_ && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double secs = std::chrono::duration<double>(now - started_).count();
    const double rate = secs > 0 ? done / secs : 0;
    std::fprintf(stderr, "\rtav map: %s %lld of %lld cells (%d%%), %.0f cells/s   ", what_.c_str(),
                 done, total_, total_ > 0 ? static_cast<int>(done * 100 / total_) : 100, rate);
    std::fflush(stderr);
}

void Progress::end() {
    if (!shown_ || ended_) return;
    ended_ = true;
    std::fputs("\n", stderr);
}

}  // namespace tav::map
