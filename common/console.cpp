#include "common/console.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "common/errors.h"
#include "common/number_format.h"

namespace tav {

std::optional<std::string> StdinInput::readLine() {
    std::string line;
    char c;
    bool any = false;
    for (;;) {
        ssize_t n = ::read(0, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        line += c;
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool StdinInput::interactive() const {
    return ::isatty(0) != 0;
}

std::optional<std::string> ScriptInput::readLine() {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
}

int menuNumber(double answer) {
    if (std::isnan(answer) || answer != std::floor(answer) || std::fabs(answer) > 1e9)
        return kNotWhole;
    return static_cast<int>(answer);
}

Console::Console(LineInput& input, std::FILE* out, bool ansi, Clock& clock)
    : TextOut(kScreenColumns), input_(input), out_(out), ansi_(ansi), clock_(clock) {
    for (auto& r : screen_) r.assign(kScreenColumns, ' ');
}

std::unique_ptr<Console> Console::standard(Clock& clock) {
    auto in = std::make_unique<StdinInput>();
    auto c = std::make_unique<Console>(*in, stdout, ::isatty(1) != 0, clock);
    c->ownedInput_ = std::move(in);
    return c;
}

Console::~Console() {
    if (dirty_ && !ansi_) snapshot();
    if (out_) std::fflush(out_);
}

void Console::writeOut(std::string_view s) {
    if (out_) std::fwrite(s.data(), 1, s.size(), out_);
}

void Console::emit(std::string_view chars) {
    int c = column();
    for (char ch : chars) {
        if (ch == '\f') continue;
        if (c >= 1 && c <= kScreenColumns) screen_[row_ - 1][c - 1] = ch;
        ++c;
    }
    dirty_ = true;
    if (ansi_) writeOut(chars);
}

void Console::emitLineEnd() {
    if (row_ == kScreenRows)
        scroll();
    else
        ++row_;
    if (ansi_) writeOut("\r\n");
}

void Console::scroll() {
    for (int r = 0; r + 1 < kScreenRows; ++r) screen_[r] = screen_[r + 1];
    screen_[kScreenRows - 1].assign(kScreenColumns, ' ');
    dirty_ = true;
}

std::string Console::rowText(int r) const {
    if (r < 1 || r > kScreenRows) return std::string();
    return trimRight(screen_[r - 1]);
}

void Console::snapshot() {
    int last = 0;
    for (int r = 1; r <= kScreenRows; ++r)
        if (!rowText(r).empty()) last = r;
    std::string s = std::string(kScreenMarker) + "\n";
    for (int r = 1; r <= last; ++r) s += rowText(r) + "\n";
    writeOut(s);
    dirty_ = false;
}

void Console::flush() {
    if (!ansi_ && dirty_) snapshot();
    if (out_) std::fflush(out_);
}

void Console::clear() {
    flush();
    for (auto& r : screen_) r.assign(kScreenColumns, ' ');
    row_ = 1;
    setColumn(1);
    if (ansi_) writeOut("\x1b[2J\x1b[H");
    dirty_ = false;
}

void Console::locate(int row, int col) {
    if (row < 1) row = 1;
    if (row > kScreenRows) row = kScreenRows;
    if (col < 1) col = 1;
    if (col > kScreenColumns) col = kScreenColumns;
    row_ = row;
    setColumn(col);
    if (ansi_) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row, col);
        writeOut(buf);
    }
}

void Console::locateRow(int row) {
    locate(row, column() > kScreenColumns ? 1 : column());
}

void Console::blankRow(int row) {
    locate(row, 1);
    print(std::string(78, ' '));
    endLine();
}

std::string Console::inputText(const std::string& prompt) {
    print(prompt);
    flush();
    std::optional<std::string> line = input_.readLine();
    if (!line) throw InputEnded();
    if (input_.interactive() && ansi_) {
        // The terminal has echoed the answer and moved to the next line: follow it on the
        // virtual screen without writing it again.
        bool saved = ansi_;
        ansi_ = false;
        print(*line);
        emitLineEnd();
        setColumn(1);
        ansi_ = saved;
    } else {
        print(*line);
        endLine();
    }
    return *line;
}

double Console::inputNumber(const std::string& prompt) {
    for (;;) {
        std::string typed = inputText(prompt);
        if (std::optional<double> v = parseEntry(typed)) return *v;
        print("Please type a number.");
        endLine();
    }
}

void Console::pause(double seconds) {
    flush();
    if (!input_.interactive() || clock_.fixed()) return;
    const double start = clock_.secondsSinceMidnight();
    const auto realStart = std::chrono::steady_clock::now();
    for (;;) {
        if (secondsElapsed(start, clock_.secondsSinceMidnight()) >= seconds) break;
        // Guard against a clock that is set back: never wait much longer than asked.
        if (std::chrono::steady_clock::now() - realStart >
            std::chrono::duration<double>(seconds + 1))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Console::beep() {
    if (ansi_) {
        writeOut("\a");
        if (out_) std::fflush(out_);
    }
}

}  // namespace tav
