#include "common/printer.h"

#include <csignal>
#include <cstdlib>

#include "common/errors.h"

namespace tav {

Printer::Printer(int width) : TextOut(width) {}

Printer::~Printer() {
    try {
        close();
    } catch (...) {
    }
}

std::string Printer::destination() {
    const char* env = std::getenv("TAV_PRINTER");
    if (env && *env) return env;
    return "LPT1.PRN";
}

void Printer::open() {
    if (f_) return;
    lock_.emplace();
    dest_ = destination();
    if (dest_[0] == '|') {
        // A command that ends before it has read every line must make the writes fail (and the
        // program end with an error report), not kill the program with a broken-pipe signal.
        std::signal(SIGPIPE, SIG_IGN);
        // Running the user's own print command is the purpose of this setting.
        f_ = ::popen(dest_.c_str() + 1, "w");
        pipe_ = true;
    } else {
        f_ = std::fopen(dest_.c_str(), "ab");
        pipe_ = false;
    }
    if (!f_) {
        lock_.reset();
        throw FatalError("cannot open the printer (" + dest_ + ")");
    }
}

void Printer::close() {
    if (!f_) return;
    std::FILE* f = f_;
    f_ = nullptr;
    int rc = pipe_ ? ::pclose(f) : std::fclose(f);
    lock_.reset();
    if (rc != 0) throw FatalError("the printer (" + dest_ + ") failed");
}

void Printer::write(std::string_view s) {
    open();
    if (std::fwrite(s.data(), 1, s.size(), f_) != s.size())
        throw FatalError("cannot write to the printer (" + dest_ + ")");
}

void Printer::emit(std::string_view chars) {
    write(chars);
}

void Printer::emitLineEnd() {
    write("\r\n");
}

}  // namespace tav
