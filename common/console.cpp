/*
 * Runs the dialogue with the user over a virtual screen of fixed size. Printed text goes into the
 * screen rows. With ansi_ set it is also written at once with terminal control sequences; without
 * it, the screen is written as a plain snapshot when flushed. Answers come through LineInput, from
 * standard input or a script, and each is placed on the virtual screen as well. A failed write is
 * reported once, by an exception from FlushOut, and later output is then dropped.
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
    GiveBackReadAhead();
}

void StdinInput::GiveBackReadAhead() {
    // Moves the shared file offset back over the bytes not yet used, so that whoever reads the
    // same standard input next starts right after the last answer. With 100 bytes read and 40
    // used, it goes back 60.
    if (blocks_ && next_ < buffer_.size())
        ::lseek(0, -static_cast<off_t>(buffer_.size() - next_), SEEK_CUR);
    buffer_.clear();
    next_ = 0;
}

bool StdinInput::Refill() {
    // From a pipe or terminal one byte is read at a time, so nothing beyond the current line is
    // taken.
    buffer_.resize(blocks_ ? 65536 : 1);
    next_ = 0;
    for (;;) {
        const ssize_t n = ::read(0, buffer_.data(), buffer_.size());
        // A read interrupted by a signal is repeated; any other error counts as the end of input.
        if (n < 0 && errno == EINTR) continue;
        buffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return n > 0;
    }
}

std::optional<std::string> StdinInput::ReadLine() {
    std::string line;
    bool any = false;
    for (;;) {
        if (next_ >= buffer_.size() && !Refill()) break;
        const char c = buffer_[next_++];
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        // Bounds the memory that input without line ends can take.
        if (line.size() >= kMaxAnswerLength)
            throw FatalError("standard input: an answer longer than " +
                             std::to_string(kMaxAnswerLength) + " characters");
        line += c;
    }
    // Tells the end of input from an empty line. A last line without a newline is still returned
    // as an answer.
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool StdinInput::Interactive() const {
    return ::isatty(0) != 0;
}

std::optional<std::string> ScriptInput::ReadLine() {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
}

int MenuNumber(double answer) {
    // The limit of 1e9 keeps the cast within the int range and also catches the infinities, which
    // equal their own floor.
    if (std::isnan(answer) || answer != std::floor(answer) || std::fabs(answer) > 1e9)
        return kNotWhole;
    return static_cast<int>(answer);
}

Console::Console(LineInput& input, std::FILE* out, bool ansi, Clock& clock)
    : TextOut(kScreenColumns), input_(input), out_(out), ansi_(ansi), clock_(clock) {
    for (auto& r : screen_) r.assign(kScreenColumns, ' ');
}

std::unique_ptr<Console> Console::Standard(Clock& clock) {
    auto in = std::make_unique<StdinInput>();
    auto c = std::make_unique<Console>(*in, stdout, ::isatty(1) != 0, clock);
    // The console holds a reference to this input, so it must own it too. Moving the pointer does
    // not move the object, and the reference stays valid.
    c->ownedInput_ = std::move(in);
    return c;
}

Console::~Console() {
    // After a failed write nothing more is tried. Otherwise the last screen is still shown, and
    // the result of the flush is ignored because a destructor must not throw.
    if (outputFailed_) return;
    if (dirty_ && !ansi_) Snapshot();
    if (out_) std::fflush(out_);
}

void Console::WriteOut(std::string_view s) {
    if (out_ && !outputFailed_) std::fwrite(s.data(), 1, s.size(), out_);
}

void Console::FlushOut() {
    if (!out_ || outputFailed_) return;
    if (std::fflush(out_) != 0 || std::ferror(out_)) {
        // errno is saved first, before another call can change it. The flag is set before the
        // throw so that the destructor and later writes leave the stream alone.
        const int err = errno;
        outputFailed_ = true;
        throw FatalError(std::string("cannot write to standard output: ") + std::strerror(err));
    }
}

void Console::Emit(std::string_view chars) {
    // Text from files (catalogue descriptions, site names, identification lines) may hold control
    // characters: each is shown as '?', so that no file can drive the terminal.
    std::string shown(chars);
    for (char& ch : shown) {
        const unsigned char u = static_cast<unsigned char>(ch);
        // A form feed passes through to the terminal but takes no cell on the virtual screen.
        // Bytes above 127 are left as they are.
        if ((u < 32 && ch != '\f') || u == 127) ch = '?';
    }
    int c = Column();
    for (char ch : shown) {
        if (ch == '\f') continue;
        // Characters outside the columns are not stored, though the count goes on.
        if (c >= 1 && c <= kScreenColumns) screen_[row_ - 1][c - 1] = ch;
        ++c;
    }
    dirty_ = true;
    if (ansi_) WriteOut(shown);
}

void Console::EmitLineEnd() {
    // On the bottom row the contents move up and row_ stays, as on a terminal.
    if (row_ == kScreenRows)
        Scroll();
    else
        ++row_;
    if (ansi_) WriteOut("\r\n");
}

void Console::Scroll() {
    for (int r = 0; r + 1 < kScreenRows; ++r) screen_[r] = screen_[r + 1];
    screen_[kScreenRows - 1].assign(kScreenColumns, ' ');
    dirty_ = true;
}

std::string Console::RowText(int r) const {
    if (r < 1 || r > kScreenRows) return std::string();
    return TrimRight(screen_[r - 1]);
}

void Console::Snapshot() {
    int last = 0;
    for (int r = 1; r <= kScreenRows; ++r)
        if (!RowText(r).empty()) last = r;
    // Rows after the last one with text are left out, but blank rows between texts are kept. An
    // empty screen gives the marker line alone.
    std::string s = std::string(kScreenMarker) + "\n";
    for (int r = 1; r <= last; ++r) s += RowText(r) + "\n";
    WriteOut(s);
    dirty_ = false;
}

void Console::Flush() {
    // The dirty_ test keeps repeated flushes from printing the same screen twice.
    if (!ansi_ && dirty_) Snapshot();
    FlushOut();
}

void Console::Clear() {
    // Must come before the rows are blanked: without ansi_ this is the last chance to show the
    // finished page.
    Flush();
    for (auto& r : screen_) r.assign(kScreenColumns, ' ');
    row_ = 1;
    SetColumn(1);
    if (ansi_) WriteOut("\x1b[2J\x1b[H");
    dirty_ = false;
}

void Console::Locate(int row, int col) {
    if (row < 1) row = 1;
    if (row > kScreenRows) row = kScreenRows;
    if (col < 1) col = 1;
    if (col > kScreenColumns) col = kScreenColumns;
    row_ = row;
    SetColumn(col);
    if (ansi_) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row, col);
        WriteOut(buf);
    }
}

void Console::LocateRow(int row) {
    // After a full line the column can stand past the right edge; the cursor then goes to column
    // 1.
    Locate(row, Column() > kScreenColumns ? 1 : Column());
}

void Console::BlankRow(int row) {
    Locate(row, 1);
    Print(std::string(78, ' '));
    EndLine();
}

std::string Console::InputText(const std::string& prompt) {
    Print(prompt);
    // The prompt must be visible before the program waits for the answer.
    Flush();
    std::optional<std::string> line = input_.ReadLine();
    if (!line) throw InputEnded();
    answers_.push_back(*line);
    if (input_.Interactive() && ansi_) {
        // The terminal has echoed the answer and moved to the next line: follow it on the
        // virtual screen without writing it again.
        bool saved = ansi_;
        ansi_ = false;
        Print(*line);
        EmitLineEnd();
        SetColumn(1);
        ansi_ = saved;
    } else {
        // Here no terminal has echoed the answer in step with the virtual screen, so it is printed
        // like other text.
        Print(*line);
        EndLine();
    }
    return *line;
}

double Console::InputNumber(const std::string& prompt) {
    for (;;) {
        std::string typed = InputText(prompt);
        // Asks again until the text parses as a number. Only InputEnded or another exception ends
        // the loop otherwise.
        if (std::optional<double> v = ParseEntry(typed)) return *v;
        Print("Please type a number.");
        EndLine();
    }
}

void Console::Pause(double seconds) {
    Flush();
    // Scripted runs do not wait. With a fixed clock the elapsed time would stay 0 and only the
    // guard below would end the loop.
    if (!input_.Interactive() || clock_.Fixed()) return;
    const double start = clock_.SecondsSinceMidnight();
    const auto realStart = std::chrono::steady_clock::now();
    for (;;) {
        if (SecondsElapsed(start, clock_.SecondsSinceMidnight()) >= seconds) break;
        // Guard against a clock that is set back: never wait much longer than asked.
        if (std::chrono::steady_clock::now() - realStart >
            std::chrono::duration<double>(seconds + 1))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Console::Beep() {
    if (ansi_) {
        WriteOut("\a");
        // The bell is flushed at once so that it sounds now and not with the next output.
        FlushOut();
    }
}

}  // namespace tav
