#include "batch/work_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "common/errors.h"

namespace tav::batch {

namespace {

// The files a signal handler removes. A handler may only read plain memory and call
// async-signal-safe functions (unlink, sigaction, raise): the names lie in slots that are never
// freed, in blocks linked once made, and a slot's name is complete before its flag says it is in
// use.
}  // namespace

struct SignalSlot {
    std::atomic<int> armed{0};
    char* name = nullptr;  // kept for the slot's next use
    std::size_t capacity = 0;
};
namespace {

using Slot = SignalSlot;
struct Block {
    Slot slots[256];
    std::atomic<Block*> next{nullptr};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<Block*>::is_always_lock_free,
              "a signal handler reads the flags and the links");
Block gFirst;
Block* gLast = &gFirst;        // guarded by gSlotsM
std::mutex gSlotsM;            // guards the taking and giving back of slots among threads
std::vector<Slot*>* gFree;     // the slots not in use, guarded by gSlotsM
std::size_t gUsedInFirst = 0;  // slots of gFirst handed out so far

// Work files being made and not yet armed: a signal taken on another thread waits for them, since
// blocking the signals on the making thread does not keep them from the process's other threads.
std::atomic<int> gMaking{0};
// Set by the handler before it waits for gMaking: no work file is made after it.
std::atomic<int> gEnding{0};

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGUSR1, SIGUSR2};

struct LinuxDirent64 {
    unsigned long long ino;
    long long off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

// Removes the files in a folder, with system calls only.
void EmptyNow(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    alignas(8) char buf[4096];
    for (long n; (n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0;)
        for (long at = 0; at < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buf + at);
            const char* name = d->name;
            if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
                ::unlinkat(fd, name, 0);
            at += d->reclen;
        }
    ::close(fd);
}

// Removes a file, or a work folder with the files in it, with system calls only. Other threads
// may still be making files in the folder (a map makes its files side by side), so a folder that
// is not empty yet is emptied again, a bounded number of times a millisecond apart.
void RemoveNow(const char* path) {
    if (::unlink(path) == 0 || errno != EISDIR) return;
    for (int pass = 0; pass < 200; ++pass) {
        EmptyNow(path);
        if (::rmdir(path) == 0 || (errno != ENOTEMPTY && errno != EEXIST)) return;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

extern "C" void removeWorkFilesAndEnd(int sig) {
    const int saved = errno;
    gEnding.store(1);
    // Bounded, so that a making thread that never ends its step cannot hold the process here.
    for (long spins = 0; gMaking.load() > 0 && spins < 2000000; ++spins) ::sched_yield();
    for (Block* b = &gFirst; b; b = b->next.load(std::memory_order_acquire))
        for (Slot& slot : b->slots)
            if (slot.armed.load(std::memory_order_acquire)) RemoveNow(slot.name);
    errno = saved;
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    // The signal is blocked while its handler runs: it is delivered with the default action once
    // the handler returns.
    ::raise(sig);
}

void InstallHandlers() {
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

// A slot that holds `name` for the handlers.
Slot* Arm(const std::string& name) {
    InstallHandlers();
    std::lock_guard lock(gSlotsM);
    if (!gFree) gFree = new std::vector<Slot*>();  // lives as long as the process
    Slot* slot;
    if (gUsedInFirst < std::size(gFirst.slots)) {
        slot = &gFirst.slots[gUsedInFirst++];
    } else {
        if (gFree->empty()) {
            Block* b = new Block();  // never freed: a handler may be walking the blocks
            for (Slot& s : b->slots) gFree->push_back(&s);
            gLast->next.store(b, std::memory_order_release);
            gLast = b;
        }
        slot = gFree->back();
        gFree->pop_back();
    }
    // The slot is not armed: no handler reads its name while it changes.
    if (slot->capacity < name.size() + 1) {
        delete[] slot->name;
        slot->capacity = name.size() + 1;
        slot->name = new char[slot->capacity];
    }
    std::memcpy(slot->name, name.c_str(), name.size() + 1);
    slot->armed.store(1, std::memory_order_release);
    return slot;
}

void Disarm(Slot* slot) {
    if (!slot) return;
    slot->armed.store(0, std::memory_order_release);
    // A handler on this thread never interrupts it while it holds the lock a making thread waits
    // for.
    const BlockEndingSignals blocked;
    std::lock_guard lock(gSlotsM);
    if (!gFree) gFree = new std::vector<Slot*>();
    gFree->push_back(slot);
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path) : slot_(Arm(path)) {}

RemovedOnSignal::RemovedOnSignal(RemovedOnSignal&& other) noexcept
    : slot_(std::exchange(other.slot_, nullptr)) {}

RemovedOnSignal& RemovedOnSignal::operator=(RemovedOnSignal&& other) noexcept {
    if (this != &other) {
        Forget();
        slot_ = std::exchange(other.slot_, nullptr);
    }
    return *this;
}

void RemovedOnSignal::Forget() {
    Disarm(slot_);
    slot_ = nullptr;
}

BlockEndingSignals::BlockEndingSignals() {
    InstallHandlers();
    sigset_t ending;
    sigemptyset(&ending);
    for (const int sig : kEndingSignals) sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, &old_);
}

BlockEndingSignals::~BlockEndingSignals() {
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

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
    int error = 0;
    {
        // The ending signals wait while the file is made and its name given to their handler,
        // so that no moment leaves it behind.
        const BlockEndingSignals blocked;
        gMaking.fetch_add(1);
        if (gEnding.load()) {
            // A signal is ending the process: make nothing it would leave behind.
            fd_ = -1;
            errno = EINTR;
        } else {
            fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        }
        error = errno;
        if (fd_ >= 0) {
            workPath_ = name.data();
            removal_ = RemovedOnSignal(workPath_);
        }
        gMaking.fetch_sub(1);
    }
    if (fd_ < 0)
        throw FatalError(path + ": cannot create a work file beside it: " + std::strerror(error));
}

WorkFile::~WorkFile() {
    if (!done_) Discard();
}

int WorkFile::TakeDescriptor() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void WorkFile::Commit() {
    if (done_) return;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // mkstemp makes the file private; a result file keeps the permissions of the file it
    // replaces, or gets those of any new file (a file system without permissions keeps its own).
    (void)::chmod(workPath_.c_str(), mode_);
    if (std::rename(workPath_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        Discard();
        throw FatalError(path_ + ": cannot rename the work file " + workPath_ +
                         " to it: " + std::strerror(error));
    }
    done_ = true;
    removal_.Forget();
}

void WorkFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!done_) ::unlink(workPath_.c_str());
    done_ = true;
    removal_.Forget();
}

}  // namespace tav::batch
