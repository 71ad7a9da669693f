/*
 * Keeps one terminal line up to date from the counts passed to update, with speed and time left
 * averaged over the whole time since construction.
 */
#include "tav/cli/progress.h"

#include <unistd.h>

#include <cstdio>

namespace tav::cli {

Progress::Progress(long long total, bool enabled)
    : total_(total),
      shown_(enabled && ::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

Progress::~Progress() {
    if (drawn_) {
        draw(total_);
        std::fputc('\n', stderr);
    }
}

void Progress::update(long long done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first call draws at once, because nothing has been drawn yet.
    if (drawn_ && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    draw(done);
}

void Progress::draw(long long done) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    // With 100 of 400 runs done in 50 s, the rate is 2 and 300 / 2 gives 150 s, shown as 2:30.
    const long long left =
        rate > 0 ? static_cast<long long>(static_cast<double>(total_ - done) / rate + 0.5) : 0;
    // The trailing blanks cover the end of a longer line drawn before.
    std::fprintf(stderr, "\r%lld of %lld runs  %.0f runs/s  %lld:%02lld left   ", done, total_,
                 rate, left / 60, left % 60);
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace tav::cli
