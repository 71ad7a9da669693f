/*
 * Keeps one status line on standard error, overwriting it as work goes on. Update decides whether
 * a drawing is due, Draw works out the average rate since construction and gets the text from
 * line_, and End finishes the line. RunsLine and CellsLine provide such texts.
 */
#include "batch/progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace tav::batch {

Progress::Progress(long long total, bool enabled, Line line)
    : total_(total),
      shown_(enabled && ::isatty(STDERR_FILENO) == 1),
      line_(std::move(line)),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

Progress::~Progress() {
    End();
}

void Progress::Update(long long done) {
    if (!shown_ || ended_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first call and one that reaches the total are drawn without waiting for the 200 ms.
    if (drawn_ && done < total_ && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    Draw(done, now);
}

void Progress::End() {
    // With nothing drawn there is no line to end. The destructor calls this too, so ended_
    // prevents a second newline.
    if (!drawn_ || ended_) return;
    ended_ = true;
    if (drawnDone_ != total_) Draw(total_, std::chrono::steady_clock::now());
    std::fputc('\n', stderr);
}

void Progress::Draw(long long done, std::chrono::steady_clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    // Adding 0.5 rounds to the nearest second: 30 of 100 done in 20 s is 1.5 a second, so the
    // other 70 need 46.7 s, given as 47.
    const long long left =
        rate > 0 ? static_cast<long long>(static_cast<double>(total_ - done) / rate + 0.5) : 0;
    const std::string text = "\r" + line_(done, total_, rate, left);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    drawn_ = true;
    drawnDone_ = done;
}

std::string Progress::RunsLine(long long done, long long total, double rate,
                               long long secondsLeft) {
    char text[160];
    // 130 seconds show as 2:10. The trailing spaces cover leftovers of a slightly longer earlier
    // line.
    std::snprintf(text, sizeof text, "%lld of %lld runs  %.0f runs/s  %lld:%02lld left   ", done,
                  total, rate, secondsLeft / 60, secondsLeft % 60);
    return text;
}

Progress::Line Progress::CellsLine(std::string what) {
    return [what = std::move(what)](long long done, long long total, double rate, long long) {
        char text[160];
        std::snprintf(text, sizeof text, "%lld of %lld cells (%d%%), %.0f cells/s   ", done, total,
                      total > 0 ? static_cast<int>(done * 100 / total) : 100, rate);
        return "tav map: " + what + " " + text;
    };
}

}  // namespace tav::batch
