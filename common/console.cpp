/*
 * Keeps a virtual screen of fixed size and shows it in one of two ways. With ansi_ set, characters
 * and cursor moves go straight to the terminal while the virtual screen follows; otherwise output
 * gathers there, and flush writes it as a plain snapshot if dirty_ says something has changed.
 * Input comes through a LineInput, and inputText ties the two together by flushing before it reads
 * and then placing the answer on the screen.
 */
#include "common/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "common/errors.h"
#include "common/number_format.h"

namespace tav {

StdinInput::StdinInput() {
    struct stat st {};
    // Only a regular file is read in blocks, because only there can unread bytes be given back by
    // seeking.
    blocks_ = ::fstat(0, &st) == 0 && S_ISREG(st.st_mode);
}

StdinInput::~StdinInput() {
    giveBackReadAhead();
}

void StdinInput::giveBackReadAhead() {
    // Moves the file position back over the bytes not yet used, so that whoever reads standard
    // input next starts at the right line: with 100 bytes read and 40 used, it goes back 60.
    if (blocks_ && next_ < buffer_.size())
        ::lseek(0, -static_cast<off_t>(buffer_.size() - next_), SEEK_CUR);
    buffer_.clear();
    next_ = 0;
}

bool StdinInput::fill() {
    // From a terminal or pipe one byte is taken at a time, so nothing beyond the current line is
    // consumed.
    buffer_.resize(blocks_ ? 65536 : 1);
    next_ = 0;
    for (;;) {
        const ssize_t n = ::read(0, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        // End of input and a read error both leave an empty buffer and return false; only an
        // interrupted read is tried again.
        buffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return n > 0;
    }
}

std::optional<std::string> StdinInput::readLine() {
    std::string line;
    bool any = false;
    for (;;) {
        if (next_ >= buffer_.size() && !fill()) break;
        const char c = buffer_[next_++];
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (line.size() >= kMaxAnswerLength)
            throw FatalError("standard input: an answer longer than " +
                             std::to_string(kMaxAnswerLength) + " characters");
        line += c;
    }
    // A last line without a newline is still an answer; nullopt means that not one character was
    // left.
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
    // The bound of 1e9 keeps the conversion within int and also catches infinities, which pass the
    // floor test.
    if (std::isnan(answer) || answer != std::floor(answer) || std::fabs(answer) > 1e9)
        return kNotWhole;
    return static_cast<int>(answer);
}

Console::Console(LineInput& input, std::FILE* out, bool ansi, Clock& clock)
    : TextOut(kScreenColumns), input_(input), out_(out), ansi_(ansi), clock_(clock) {
    // Every row is kept at full width, so emit can write to any column by index.
    for (auto& r : screen_) r.assign(kScreenColumns, ' ');
}

std::unique_ptr<Console> Console::standard(Clock& clock) {
    auto in = std::make_unique<StdinInput>();
    auto c = std::make_unique<Console>(*in, stdout, ::isatty(1) != 0, clock);
    // The console already refers to the input object; moving the pointer hands over ownership
    // without changing the object's address.
    c->ownedInput_ = std::move(in);
    return c;
}

Console::~Console() {
    if (outputFailed_) return;
    // Uses snapshot and fflush directly, because flush can throw, which a destructor must not do.
    if (dirty_ && !ansi_) snapshot();
    if (out_) std::fflush(out_);
}

void Console::writeOut(std::string_view s) {
    if (out_ && !outputFailed_) std::fwrite(s.data(), 1, s.size(), out_);
}

void Console::flushOut() {
    if (!out_ || outputFailed_) return;
    if (std::fflush(out_) != 0 || std::ferror(out_)) {
        const int err = errno;
        // Set before the throw, so that later calls and the destructor do not try the broken
        // output again.
        outputFailed_ = true;
        throw FatalError(std::string("cannot write to standard output: ") + std::strerror(err));
    }
}

void Console::emit(std::string_view chars) {
    // Text from files (catalogue descriptions, site names, identification lines) may hold control
    // characters: each is shown as '?', so that no file can drive the terminal.
    std::string shown(chars);
    for (char& ch : shown) {
        // Without the cast, bytes above 127 would be negative where char is signed and would count
        // as control characters.
        const unsigned char u = static_cast<unsigned char>(ch);
        if ((u < 32 && ch != '\f') || u == 127) ch = '?';
    }
    int c = column();
    for (char ch : shown) {
        if (ch == '\f') continue;
        // Characters beyond the last column are dropped from the virtual screen. A form feed takes
        // no column at all.
        if (c >= 1 && c <= kScreenColumns) screen_[row_ - 1][c - 1] = ch;
        ++c;
    }
    dirty_ = true;
    if (ansi_) writeOut(shown);
}

void Console::emitLineEnd() {
    // On the bottom row the text moves up and the cursor row stays where it is.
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
    // Rows below the last one with text are left out, while empty rows between are kept: text on
    // rows 2 and 5 gives the marker and five lines.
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
    flushOut();
}

void Console::clear() {
    // Must come before the wipe, or a page gathered without ansi_ would be lost unseen.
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
    // After a full line the column may stand past the right edge; it then starts again at 1.
    locate(row, column() > kScreenColumns ? 1 : column());
}

void Console::blankRow(int row) {
    locate(row, 1);
    print(std::string(78, ' '));
    endLine();
}

std::string Console::inputText(const std::string& prompt) {
    print(prompt);
    // Makes the prompt visible before the program waits for the answer.
    flush();
    std::optional<std::string> line = input_.readLine();
    if (!line) throw InputEnded();
    answers_.push_back(*line);
    if (input_.interactive() && ansi_) {
        // The terminal has echoed the answer and moved to the next line: follow it on the
        // virtual screen without writing it again.
        bool saved = ansi_;
        // With ansi_ off, emit and emitLineEnd change only the virtual screen; the old value is
        // put back below.
        ansi_ = false;
        print(*line);
        emitLineEnd();
        setColumn(1);
        ansi_ = saved;
    } else {
        // Here the answer goes out with the rest of the output, so that a scripted run shows what
        // was entered.
        print(*line);
        endLine();
    }
    return *line;
}

double Console::inputNumber(const std::string& prompt) {
    // Asks until the entry can be read as a number; if the input runs out, InputEnded from
    // inputText ends the loop.
    for (;;) {
        std::string typed = inputText(prompt);
        if (std::optional<double> v = parseEntry(typed)) return *v;
        print("Please type a number.");
        endLine();
    }
}

void Console::pause(double seconds) {
    flush();
    // A fixed clock never advances, and without a user at the terminal there is nobody to wait
    // for; pending output has been flushed all the same.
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
    // Without ansi_ nothing is written, which keeps the bell character out of the snapshots.
    if (ansi_) {
        writeOut("\a");
        flushOut();
    }
}

}  // namespace tav
