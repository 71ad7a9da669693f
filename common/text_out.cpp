#include "common/text_out.h"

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
        std::size_t j = text.find_first_of("\n\f", i);
        if (j == std::string_view::npos) j = text.size();
        emit(text.substr(i, j - i));
        col_ += static_cast<int>(j - i);
        i = j;
    }
    return *this;
}

TextOut& TextOut::num(float v) {
    return print(numberItem(v));
}

TextOut& TextOut::integer(int v) {
    return print(intItem(v));
}

TextOut& TextOut::tab(int n) {
    if (n < 1) n = 1;
    if (col_ > n) endLine();
    if (col_ < n) print(std::string(n - col_, ' '));
    return *this;
}

TextOut& TextOut::zone() {
    int next = ((col_ - 1) / 14 + 1) * 14 + 1;
    if (width_ > 0 && next > width_) return endLine();
    return print(std::string(next - col_, ' '));
}

TextOut& TextOut::endLine() {
    emitLineEnd();
    col_ = 1;
    return *this;
}

FileOut::FileOut(const std::string& path, Mode mode) : path_(path) {
    out_.open(path, std::ios::binary | (mode == Mode::Append ? std::ios::app : std::ios::trunc));
    if (!out_) throw FatalError("cannot open " + path + " for writing");
}

FileOut::~FileOut() {
    if (out_.is_open()) out_.close();
}

void FileOut::check() {
    if (!out_) throw FatalError("cannot write to " + path_);
}

void FileOut::close() {
    if (!out_.is_open()) return;
    out_.flush();
    check();
    out_.close();
}

void FileOut::emit(std::string_view chars) {
    out_.write(chars.data(), static_cast<std::streamsize>(chars.size()));
    check();
}

void FileOut::emitLineEnd() {
    out_.write("\r\n", 2);
    check();
}

}  // namespace tav
