/*
 * Lays out text in print columns and writes it to files through a buffer. TextOut counts the
 * 1-based column in col_ and, when width_ is above 0, wraps long lines; its output leaves through
 * Emit and EmitLineEnd, which a derived class supplies. FileOut is one such class: it collects the
 * text and writes it to its descriptor when the buffer is large, on Close, or at the latest in the
 * destructor.
 */
#include "common/text_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "common/number_format.h"

namespace tav {

void TextOut::PutChar(char c) {
    if (c == '\n') {
        EndLine();
        return;
    }
    if (c == '\f') {  // a page break takes no print column
        Emit(std::string_view(&c, 1));
        return;
    }
    // The wrap waits for the next character, so a line that exactly fills the width and then ends
    // gets no extra empty line.
    if (width_ > 0 && col_ > width_) {
        EmitLineEnd();
        col_ = 1;
    }
    Emit(std::string_view(&c, 1));
    ++col_;
}

void TextOut::EmitPlain(std::string_view chars) {
    // As many characters at a time as fit on the line; a full line wraps before the next one.
    while (!chars.empty()) {
        if (width_ > 0 && col_ > width_) {
            EmitLineEnd();
            col_ = 1;
        }
        std::size_t take = chars.size();
        // After the wrap check col_ is at most width_, so at least one character is taken and the
        // loop moves on. With width 150 and column 148, 3 characters fit.
        if (width_ > 0) take = std::min(take, static_cast<std::size_t>(width_ - col_ + 1));
        Emit(chars.substr(0, take));
        col_ += static_cast<int>(take);
        chars.remove_prefix(take);
    }
}

TextOut& TextOut::Print(std::string_view text) {
    // Runs of ordinary characters go out in one piece; a line end or a page break on its own.
    while (!text.empty()) {
        const char* nl = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
        const std::size_t upTo = nl ? static_cast<std::size_t>(nl - text.data()) : text.size();
        // Searched only up to the line end, so plain stops at whichever comes first: "ab\fcd\n"
        // gives upTo 5 and plain 2.
        const char* ff = static_cast<const char*>(std::memchr(text.data(), '\f', upTo));
        const std::size_t plain = ff ? static_cast<std::size_t>(ff - text.data()) : upTo;
        EmitPlain(text.substr(0, plain));
        if (plain == text.size()) break;
        PutChar(text[plain]);
        text.remove_prefix(plain + 1);
    }
    return *this;
}

TextOut& TextOut::Num(float v) {
    // One more than kNumberTextMax, for the blank added after the number.
    char buf[kNumberTextMax + 1];
    int n = NumberTextTo(v, buf);
    buf[n++] = ' ';
    return Print(std::string_view(buf, static_cast<std::size_t>(n)));
}

TextOut& TextOut::Integer(int v) {
    char buf[kNumberTextMax + 1];
    int n = IntTextTo(v, buf);
    buf[n++] = ' ';
    return Print(std::string_view(buf, static_cast<std::size_t>(n)));
}

TextOut& TextOut::Blanks(int count) {
    static constexpr std::string_view kBlanks =
        "                                                                ";
    while (count > 0) {
        int step =
            count < static_cast<int>(kBlanks.size()) ? count : static_cast<int>(kBlanks.size());
        EmitPlain(kBlanks.substr(0, static_cast<std::size_t>(step)));
        count -= step;
    }
    return *this;
}

TextOut& TextOut::Tab(int n) {
    if (n < 1) n = 1;
    // A column already passed is reached on the next line: Tab(10) at column 20 ends the line and
    // puts 9 blanks.
    if (col_ > n) EndLine();
    if (col_ < n) Blanks(n - col_);
    return *this;
}

TextOut& TextOut::Zone() {
    // Zones start at columns 1, 15, 29 and so on. Columns 1 to 14 lead to 15, and column 15 leads
    // to 29; with width 150, column 141 would lead to 155, so the line ends instead.
    int next = ((col_ - 1) / 14 + 1) * 14 + 1;
    if (width_ > 0 && next > width_) return EndLine();
    return Blanks(next - col_);
}

TextOut& TextOut::EndLine() {
    EmitLineEnd();
    col_ = 1;
    return *this;
}

FileOut::FileOut(const std::string& path, Mode mode) : path_(path) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0) throw FatalError("cannot open " + path + " for writing: " + std::strerror(errno));
}

// Takes over an open descriptor: Close or the destructor closes it.
FileOut::FileOut(const std::string& path, int fd) : path_(path), fd_(fd) {}

FileOut::~FileOut() {
    if (fd_ < 0) return;
    // Without Close(): what is buffered is still written, and a failure can only be dropped.
    try {
        FlushBuffer();
    } catch (const FatalError&) {
    }
    ::close(fd_);
}

void FileOut::FlushBuffer() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = n < 0 ? std::strerror(errno) : "nothing could be written";
            // Dropped so that the destructor does not try the failed text again.
            buffer_.clear();
            throw FatalError("cannot write to " + path_ + ": " + why);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void FileOut::Close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    try {
        FlushBuffer();
    } catch (...) {
        // Cleared on both paths, so the destructor cannot close the number a second time, when it
        // may already belong to another open file.
        fd_ = -1;
        ::close(fd);
        throw;
    }
    fd_ = -1;
    if (::close(fd) != 0)
        throw FatalError("cannot write to " + path_ + ": " + std::strerror(errno));
}

void FileOut::Emit(std::string_view chars) {
    if (fd_ < 0) throw FatalError("cannot write to " + path_ + ": the file is closed");
    buffer_.append(chars);
    // The shift binds tighter than the comparison: the buffer is written from 65536 characters on,
    // so a write error may surface long after the Emit that brought the text.
    if (buffer_.size() >= 1 << 16) FlushBuffer();
}

void FileOut::EmitLineEnd() {
    Emit("\r\n");
}

}  // namespace tav
