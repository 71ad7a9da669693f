#include "tav/cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "tav/cli/fingerprint.h"

namespace tav::cli {

namespace {

// The work file a signal handler removes: kept in static storage, as a handler may only read
// plain memory and call async-signal-safe functions (unlink, signal, raise).
char gWorkName[4096];
volatile std::sig_atomic_t gWorkArmed = 0;

extern "C" void removeWorkFileAndStop(int sig) {
    if (gWorkArmed) ::unlink(gWorkName);
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // delivered with the default action once the handler returns
}

// Interrupt and terminate remove the work file `name`; a signal the program ignores, or one
// another part of the program handles, is left as it is.
void armWorkFile(const std::string& name) {
    static const bool installed = [] {
        for (const int sig : {SIGINT, SIGTERM}) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
            struct sigaction act {};
            act.sa_handler = removeWorkFileAndStop;
            sigemptyset(&act.sa_mask);
            ::sigaction(sig, &act, nullptr);
        }
        return true;
    }();
    (void)installed;
    gWorkArmed = 0;
    if (name.size() >= sizeof gWorkName) return;
    std::memcpy(gWorkName, name.c_str(), name.size() + 1);
    gWorkArmed = 1;
}

void disarmWorkFile() {
    gWorkArmed = 0;
}

}  // namespace

std::string hexText(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) s[static_cast<std::size_t>(i)] = kHex[value & 15];
    return s;
}

OutputFile::OutputFile(const std::string& path, bool hashed)
    : path_(path), hashed_(hashed), hash_(kFnvOffset) {
    if (path.empty() || path == "-") {
        toStdout_ = true;
        file_ = stdout;
        return;
    }
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO, device or socket (e.g. /dev/stdout) is the place itself: a file renamed over
        // it would replace it.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 || !(file_ = ::fdopen(fd, "wb"))) {
            const int error = errno;
            if (fd >= 0) ::close(fd);
            throw FatalError(path + ": cannot write: " + std::strerror(error));
        }
        direct_ = true;
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
        return;
    }
    if (exists) refuseReadOnly(path);
    // mkstemp opens the work file with O_EXCL: it never follows or reuses a name already there.
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw FatalError(path + ": cannot create a work file beside it: " + std::strerror(errno));
    workPath_ = name.data();
    armWorkFile(workPath_);
    // mkstemp makes the file private; a result file keeps the permissions of the file it
    // replaces, or gets those of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~mask));
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        ::unlink(workPath_.c_str());
        disarmWorkFile();
        throw FatalError(path + ": cannot write: " + std::strerror(errno));
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

OutputFile::~OutputFile() {
    if (toStdout_ || committed_) return;
    if (file_) std::fclose(file_);
    if (direct_) return;
    ::unlink(workPath_.c_str());
    disarmWorkFile();
}

void OutputFile::write(std::string_view bytes) {
    if (bytes.empty()) return;
    const auto fail = [&] {
        return FatalError((toStdout_ ? std::string("standard output") : path_) +
                          ": cannot write: " + std::strerror(errno));
    };
    if (bytes.size() < (1u << 15)) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) throw fail();
    } else {
        // A batch's stretch of runs goes to the file as it is, without a copy into the buffer.
        if (std::fflush(file_) != 0) throw fail();
        const int fd = ::fileno(file_);
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw fail();
            done += static_cast<std::size_t>(n);
        }
    }
    size_ += bytes.size();
    if (hashed_) hash_ = fnv1a(bytes, hash_);
}

void OutputFile::commit() {
    if (committed_) return;
    const std::string name = toStdout_ ? std::string("standard output") : path_;
    if (std::fflush(file_) != 0) throw FatalError(name + ": cannot write: " + std::strerror(errno));
    if (toStdout_) {
        committed_ = true;
        return;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) throw FatalError(name + ": cannot write: " + std::strerror(errno));
    if (direct_) {
        committed_ = true;
        return;
    }
    if (std::rename(workPath_.c_str(), path_.c_str()) != 0)
        throw FatalError(name + ": cannot rename the work file " + workPath_ +
                         " to it: " + std::strerror(errno));
    disarmWorkFile();
    committed_ = true;
}

void RefuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs) {
    if (output.empty() || output == "-") return;
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return;
    for (const std::string& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            throw FatalError("cannot replace " + output + ": it is one of the run's input files");
    }
}

}  // namespace tav::cli
