/*
 * Keeps one flock per lock path for the whole process and creates work files that replace
 * leftovers. The first FileLock on a path opens and locks the file; nested ones only raise a count
 * in a shared map, and the last to go closes the descriptor. One mutex guards that map.
 */
#include "common/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "common/errors.h"

namespace tav {

namespace {

// Outside the mutex an entry exists only while depth is above 0, so fd is then an open, locked
// descriptor.
struct Held {
    int fd = -1;
    int depth = 0;
};

std::mutex& HeldMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, Held>& HeldLocks() {
    static std::map<std::string, Held> held;
    return held;
}

std::string Reason(int err) {
    return std::strerror(err);
}

int OpenLockFile(const std::string& path) {
    // O_NONBLOCK: a FIFO planted at the lock file's name must not stop the program here.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) throw FatalError("cannot open the lock file " + path + ": " + Reason(errno));
    struct stat st {};
    // Checking the descriptor rather than the path judges the very file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FatalError("cannot use the lock file " + path + ": it is not a regular file");
    }
    return fd;
}

// Tries without blocking first, so that the notice appears only when the first try fails. On
// failure it closes fd itself, so the caller has nothing to release.
void LockOrWait(int fd, const std::string& path) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) {
        const int err = errno;
        ::close(fd);
        throw FatalError("cannot lock " + path + ": " + Reason(err));
    }
    std::fprintf(stderr,
                 "%s: another program of the suite is writing in this directory; waiting for it "
                 "to finish\n",
                 program_invocation_short_name);
    std::fflush(stderr);
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        throw FatalError("cannot lock " + path + ": " + Reason(err));
    }
}

}  // namespace

FileLock::FileLock(std::string lockPath) : path_(std::move(lockPath)) {
    std::lock_guard<std::mutex> guard(HeldMutex());
    // A path not yet in the map gets a new entry with depth 0, which selects the locking branch
    // below.
    Held& h = HeldLocks()[path_];
    if (h.depth == 0) {
        try {
            const int fd = OpenLockFile(path_);
            LockOrWait(fd, path_);
            h.fd = fd;
        } catch (...) {
            // A constructor that throws gets no destructor call, so the unused entry must go here.
            HeldLocks().erase(path_);
            throw;
        }
    }
    // A batch's lock makes this 1 and a write inside it 2; the destructors count back to 1, then
    // 0, which unlocks.
    ++h.depth;
}

FileLock::~FileLock() {
    std::lock_guard<std::mutex> guard(HeldMutex());
    auto it = HeldLocks().find(path_);
    if (it == HeldLocks().end()) return;
    if (--it->second.depth > 0) return;
    // Closing the last descriptor of the open file lets the lock go.
    ::close(it->second.fd);
    HeldLocks().erase(it);
}

// Answers for the process, not the calling thread: a FileLock held by another thread counts too.
bool HoldsFileLock(const std::string& lockPath) {
    std::lock_guard<std::mutex> guard(HeldMutex());
    auto it = HeldLocks().find(lockPath);
    return it != HeldLocks().end() && it->second.depth > 0;
}

int CreateWorkFile(const std::string& work, const std::string& shownAs, unsigned mode) {
    struct stat st {};
    if (::lstat(work.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        // Left by a program that did not finish; unlink removes a link itself, not its target.
        if (::unlink(work.c_str()) != 0 && errno != ENOENT)
            throw FatalError("cannot write " + shownAs + ": cannot remove the old work file " +
                             work + ": " + Reason(errno));
    }
    const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        // Saved before the message strings are built, since their allocations may change errno.
        const int err = errno;
        if (err == EEXIST)
            throw FatalError("cannot write " + shownAs + ": its work file " + work +
                             " is in the way (not a file the suite can replace)");
        throw FatalError("cannot write " + shownAs + ": cannot create its work file " + work +
                         ": " + Reason(err));
    }
    return fd;
}

}  // namespace tav
