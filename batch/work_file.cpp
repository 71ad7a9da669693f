#include "batch/work_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/errors.h"

namespace tav::batch {

namespace {

// The work files a signal handler removes. A handler may only read plain memory and call
// async-signal-safe functions (unlink, sigaction, raise): the names lie in static storage, and a
// slot's name is complete before its flag says it is in use.
constexpr int kSlots = 64;
constexpr std::size_t kNameSize = 4096;
char gNames[kSlots][kNameSize];
std::atomic<int> gArmed[kSlots];
std::mutex gSlotsM;  // guards the taking and giving back of slots among threads
bool gTaken[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the flags");

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGUSR1, SIGUSR2};

extern "C" void removeWorkFilesAndEnd(int sig) {
    const int saved = errno;
    for (int i = 0; i < kSlots; ++i)
        if (gArmed[i].load(std::memory_order_acquire)) ::unlink(gNames[i]);
    errno = saved;
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    // The signal is blocked while its handler runs: it is delivered with the default action once
    // the handler returns.
    ::raise(sig);
}

void installHandlers() {
    static const bool installed = [] {
        for (const int sig : kEndingSignals) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL ||
                (old.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction act {};
            act.sa_handler = removeWorkFilesAndEnd;
            sigemptyset(&act.sa_mask);
            // Every ending signal waits while one of them removes the files.
            for (const int other : kEndingSignals) sigaddset(&act.sa_mask, other);
            ::sigaction(sig, &act, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// The slot holding `name`, or -1 when the name is too long or every slot is taken (the file is
// then left to the normal removal alone).
int arm(const std::string& name) {
    if (name.size() >= kNameSize) return -1;
    std::lock_guard lock(gSlotsM);
    for (int i = 0; i < kSlots; ++i) {
        if (gTaken[i]) continue;
        gTaken[i] = true;
        std::memcpy(gNames[i], name.c_str(), name.size() + 1);
        gArmed[i].store(1, std::memory_order_release);
        return i;
    }
    return -1;
}

void disarm(int& slot) {
    if (slot < 0) return;
    gArmed[slot].store(0, std::memory_order_release);
    std::lock_guard lock(gSlotsM);
    gTaken[slot] = false;
    slot = -1;
}

}  // namespace

WorkFile::WorkFile(const std::string& path) : path_(path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        mode_ = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }
    // mkstemp opens the work file with O_EXCL: it never follows or reuses a name already there.
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    // The ending signals wait while the file is made and its name given to their handler, so
    // that no moment leaves it behind.
    installHandlers();
    sigset_t ending, old;
    sigemptyset(&ending);
    for (const int sig : kEndingSignals) sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, &old);
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    const int error = errno;
    if (fd_ >= 0) {
        workPath_ = name.data();
        slot_ = arm(workPath_);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (fd_ < 0)
        throw FatalError(path + ": cannot create a work file beside it: " + std::strerror(error));
}

WorkFile::~WorkFile() {
    if (!done_) discard();
}

int WorkFile::takeDescriptor() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void WorkFile::commit() {
    if (done_) return;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // mkstemp makes the file private; a result file keeps the permissions of the file it
    // replaces, or gets those of any new file.
    if (::chmod(workPath_.c_str(), mode_) != 0 ||
        std::rename(workPath_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        discard();
        throw FatalError(path_ + ": cannot rename the work file " + workPath_ +
                         " to it: " + std::strerror(error));
    }
    done_ = true;
    disarm(slot_);
}

void WorkFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!done_) ::unlink(workPath_.c_str());
    done_ = true;
    disarm(slot_);
}

}  // namespace tav::batch
