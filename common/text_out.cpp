#include "common/text_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "common/number_format.h"

namespace tav {

void TextOut::putChar(char c) {
    if (c == '\n') {
        endLine();
        return;
    }
    if (c == '\f') {  // a page break takes no print column
        emit(std::string_view(&c, 1));
        return;
    }
    if (width_ > 0 && col_ > width_) {
        emitLineEnd();
        col_ = 1;
    }
    emit(std::string_view(&c, 1));
    ++col_;
}

TextOut& TextOut::print(std::string_view text) {
    // Runs of ordinary characters go out in one piece where no wrap can fall inside them.
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n' || c == '\f' || width_ > 0) {
            putChar(c);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && text[j] != '\n' && text[j] != '\f') ++j;
        emit(text.substr(i, j - i));
        col_ += static_cast<int>(j - i);
        i = j;
    }
    return *this;
}

TextOut& TextOut::num(float v) {
    char buf[kNumberTextMax + 1];
    int n = numberTextTo(v, buf);
    buf[n++] = ' ';
    return print(std::string_view(buf, static_cast<std::size_t>(n)));
}

TextOut& TextOut::integer(int v) {
    char buf[kNumberTextMax + 1];
    int n = intTextTo(v, buf);
    buf[n++] = ' ';
    return print(std::string_view(buf, static_cast<std::size_t>(n)));
}

TextOut& TextOut::blanks(int count) {
    static constexpr std::string_view kBlanks =
        "                                                                ";
    while (count > 0) {
        int step =
            count < static_cast<int>(kBlanks.size()) ? count : static_cast<int>(kBlanks.size());
        print(kBlanks.substr(0, static_cast<std::size_t>(step)));
        count -= step;
    }
    return *this;
}

TextOut& TextOut::tab(int n) {
    if (n < 1) n = 1;
    if (col_ > n) endLine();
    if (col_ < n) blanks(n - col_);
    return *this;
}

TextOut& TextOut::zone() {
    int next = ((col_ - 1) / 14 + 1) * 14 + 1;
    if (width_ > 0 && next > width_) return endLine();
    return blanks(next - col_);
}

TextOut& TextOut::endLine() {
    emitLineEnd();
    col_ = 1;
    return *this;
}

FileOut::FileOut(const std::string& path, Mode mode) : path_(path) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0) throw FatalError("cannot open " + path + " for writing: " + std::strerror(errno));
}

FileOut::FileOut(const std::string& path, int fd) : path_(path), fd_(fd) {}

FileOut::~FileOut() {
    if (fd_ < 0) return;
    // Without close(): what is buffered is still written, and a failure can only be dropped.
    try {
        flushBuffer();
    } catch (const FatalError&) {
    }
    ::close(fd_);
}

void FileOut::flushBuffer() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = n < 0 ? std::strerror(errno) : "nothing could be written";
            buffer_.clear();
            throw FatalError("cannot write to " + path_ + ": " + why);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void FileOut::close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    try {
        flushBuffer();
    } catch (...) {
        fd_ = -1;
        ::close(fd);
        throw;
    }
    fd_ = -1;
    if (::close(fd) != 0)
        throw FatalError("cannot write to " + path_ + ": " + std::strerror(errno));
}

void FileOut::emit(std::string_view chars) {
    if (fd_ < 0) throw FatalError("cannot write to " + path_ + ": the file is closed");
    buffer_.append(chars);
    if (buffer_.size() >= 1 << 16) flushBuffer();
}

void FileOut::emitLineEnd() {
    emit("\r\n");
}

}  // namespace tav
