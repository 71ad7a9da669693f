/*
 * Sends text to a print destination, either a file opened for appending or a shell command fed
 * through a pipe. The first Write takes the lock and opens the destination; the Emit and
 * EmitLineEnd overrides both end there. While it is open exactly one of file_ and pid_ is set, and
 * that steers Write and Close. Text for a command gathers in pending_ and leaves through
 * WriteToCommand; Close sends the rest, ends the command's input and waits for its exit. A Write
 * after Close opens the destination again.
 */
#include "common/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "common/errors.h"

namespace tav {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

Printer::Printer(int width) : TextOut(width) {}

// An exception leaving a destructor would end the program, so failures are dropped here; a caller
// that must know whether the printout succeeded calls Close itself.
Printer::~Printer() {
    try {
        Close();
    } catch (...) {
    }
}

std::string Printer::Destination() {
    const char* env = std::getenv("TAV_PRINTER");
    if (env && *env) return env;
    return "LPT1.PRN";
}

double Printer::TimeoutSeconds() {
    const char* env = std::getenv("TAV_PRINTER_TIMEOUT");
    if (!env || !*env) return kDefaultPrinterTimeout;
    char* end = nullptr;
    const double v = std::strtod(env, &end);
    // !(v > 0) also refuses NaN, and the upper limit keeps timeout_ * 1000, at most 86400000,
    // within the int that poll takes.
    if (end == env || *end != '\0' || !(v > 0) || v > 86400)
        throw FatalError(std::string("TAV_PRINTER_TIMEOUT=") + env +
                         " is not a number of seconds from above 0 to 86400");
    return v;
}

void Printer::OpenPrinter() {
    if (file_ || pid_ > 0) return;
    lock_.emplace();
    dest_ = Destination();
    if (dest_[0] == '|') {
        StartCommand();
    } else {
        file_ = std::fopen(dest_.c_str(), "ab");
        if (!file_) {
            lock_.reset();
            throw FatalError("cannot open the printer (" + dest_ + "): " + std::strerror(errno));
        }
    }
}

void Printer::StartCommand() {
    timeout_ = TimeoutSeconds();
    // A command that ends before it has read every line must make the writes fail (and the
    // program end with an error report), not kill the program with a broken-pipe signal.
    std::signal(SIGPIPE, SIG_IGN);
    // O_CLOEXEC closes the command's copy of the write end at exec; with that copy open the
    // command would never see the end of its input.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        lock_.reset();
        throw FatalError("cannot open the printer (" + dest_ + "): " + std::strerror(errno));
    }
    // Parent and child both call setpgid, so the group exists before StopCommand signals it,
    // whichever of the two runs first.
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int err = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        lock_.reset();
        throw FatalError("cannot open the printer (" + dest_ + "): " + std::strerror(err));
    }
    if (pid == 0) {
        // The command in a process group of its own, so a time-out ends all of it. Running the
        // user's own print command is the purpose of this setting.
        ::setpgid(0, 0);
        ::dup2(fds[0], 0);
        ::execl("/bin/sh", "sh", "-c", dest_.c_str() + 1, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(fds[0]);
    pid_ = pid;
    // Non-blocking, so that a full pipe gives EAGAIN and the waiting is done in poll, which has a
    // time limit.
    pipe_ = fds[1];
    ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
}

void Printer::StopCommand() {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int st = 0;
    while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

std::string Printer::TimeoutText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", timeout_);
    return std::string(buf) + (timeout_ == 1 ? " second" : " seconds");
}

void Printer::WriteToCommand(std::string_view s) {
    // Each wait for the command to take more lines is bounded by the time limit.
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(pipe_, s.data() + done, s.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{pipe_, POLLOUT, 0};
            // The limit starts anew after each accepted piece, so a slow command that keeps
            // reading is not stopped.
            const int r = ::poll(&p, 1, static_cast<int>(timeout_ * 1000));
            if (r > 0 || (r < 0 && errno == EINTR)) continue;
            AbandonCommand();
            throw FatalError("the printer (" + dest_ + ") took no lines for " + TimeoutText() +
                             " (TAV_PRINTER_TIMEOUT); it was stopped");
        }
        AbandonCommand();
        throw FatalError("cannot write to the printer (" + dest_ + ")");
    }
}

// Resets the state to unopened, so a later Close, as in the destructor, does nothing. The lock
// goes last, after the command has been killed and reaped.
void Printer::AbandonCommand() {
    pending_.clear();
    ::close(pipe_);
    pipe_ = -1;
    StopCommand();
    lock_.reset();
}

void Printer::Close() {
    if (file_) {
        std::FILE* f = file_;
        // fclose ends the stream even when it fails, so the pointer is cleared first and no second
        // fclose can follow.
        file_ = nullptr;
        const int rc = std::fclose(f);
        lock_.reset();
        if (rc != 0) throw FatalError("the printer (" + dest_ + ") failed");
        return;
    }
    if (pid_ <= 0) return;
    FlushToCommand();
    ::close(pipe_);
    pipe_ = -1;
    // The command has all the lines; it must end within the time limit.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timeout_));
    // Raw wait status: it is 0 only for exit code 0, so a non-zero exit, a death by signal and the
    // -1 set below all count as failure.
    int st = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid_, &st, WNOHANG);
        if (r == pid_) break;
        if (r < 0 && errno != EINTR) {
            st = -1;
            break;
        }
        if (Clock::now() >= deadline) {
            StopCommand();
            lock_.reset();
            throw FatalError("the printer (" + dest_ + ") did not finish within " + TimeoutText() +
                             " (TAV_PRINTER_TIMEOUT); it was stopped");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    lock_.reset();
    if (st != 0) throw FatalError("the printer (" + dest_ + ") failed");
}

void Printer::FlushToCommand() {
    std::string out;
    // Emptied before the write, so text of a failed write is not sent again.
    out.swap(pending_);
    WriteToCommand(out);
}

void Printer::Write(std::string_view s) {
    OpenPrinter();
    if (pid_ > 0) {
        pending_.append(s);
        if (pending_.size() >= 4096) FlushToCommand();
        return;
    }
    if (std::fwrite(s.data(), 1, s.size(), file_) != s.size())
        throw FatalError("cannot write to the printer (" + dest_ + ")");
}

void Printer::Emit(std::string_view chars) {
    Write(chars);
}

void Printer::EmitLineEnd() {
    Write("\r\n");
}

}  // namespace tav
