#include "tav/map/output_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/errors.h"

namespace tav::map {

namespace fs = std::filesystem;

namespace {

// The armed paths, in static storage: a signal handler may only read plain memory and call
// async-signal-safe functions.
constexpr int kSlots = 32;
constexpr std::size_t kPathMax = 4096;
char gPaths[kSlots][kPathMax];
volatile std::sig_atomic_t gArmed[kSlots];
std::mutex gLock;

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};

struct LinuxDirent64 {
    unsigned long long ino;
    long long off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

// Removes a file, or a folder with the files in it, with system calls only (no allocation).
void removeNow(const char* path) {
    if (::unlink(path) == 0 || errno != EISDIR) return;
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    alignas(8) char buf[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buf + at);
            const char* name = d->name;
            if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
                ::unlinkat(fd, name, 0);
            at += d->reclen;
        }
    }
    ::close(fd);
    ::rmdir(path);
}

extern "C" void removeArmedAndStop(int sig) {
    for (int i = 0; i < kSlots; ++i)
        if (gArmed[i]) removeNow(gPaths[i]);
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // delivered with the default action once the handler returns
}

void installHandlers() {
    static const bool installed = [] {
        for (const int sig : kSignals) {
            struct sigaction old {};
            // A signal the program ignores (nohup), or one another part handles, stays so.
            if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
            struct sigaction act {};
            act.sa_handler = removeArmedAndStop;
            sigemptyset(&act.sa_mask);
            ::sigaction(sig, &act, nullptr);
        }
        return true;
    }();
    (void)installed;
}

const char* const kMovesName = "MOVES";

std::string setPrefix(const std::string& plant) {
    return "." + plant + ".set-";
}

void removeTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Moves the files the list names from `work` into `outDir`.
void finishMoves(const std::string& work, const std::string& outDir) {
    std::ifstream in(fs::path(work) / kMovesName);
    std::string name;
    while (std::getline(in, name)) {
        if (name.empty() || name.find('/') != std::string::npos) continue;
        const std::string from = (fs::path(work) / name).string();
        struct stat st {};
        if (::stat(from.c_str(), &st) == 0)
            std::rename(from.c_str(), (fs::path(outDir) / name).string().c_str());
    }
}

}  // namespace

void ArmWorkPath(const std::string& path) {
    installHandlers();
    if (path.size() >= kPathMax) return;
    std::lock_guard<std::mutex> lock(gLock);
    for (int i = 0; i < kSlots; ++i)
        if (!gArmed[i]) {
            std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
            gArmed[i] = 1;
            return;
        }
}

void DisarmWorkPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(gLock);
    for (int i = 0; i < kSlots; ++i)
        if (gArmed[i] && path == gPaths[i]) gArmed[i] = 0;
}

void RefuseReadOnlyOutput(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    if (!S_ISREG(st.st_mode))
        throw FatalError(path + ": an output exists here and is not a regular file");
    // A file without any write permission is its owner's choice to keep it as it is.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        throw FatalError("cannot replace " + path + ": it is read-only");
}

void RecoverOutputSets(const std::string& outDir, const std::string& plant) {
    const std::string prefix = setPrefix(plant);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(outDir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string pidText = name.substr(prefix.size());
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos ||
            pidText.size() > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(pidText));
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;  // its run goes on
        if (fs::exists(e.path() / kMovesName)) finishMoves(e.path().string(), outDir);
        removeTree(e.path().string());
    }
}

OutputSet::OutputSet(std::string outDir, const std::string& plant, std::vector<std::string> names)
    : outDir_(std::move(outDir)), names_(std::move(names)) {
    RecoverOutputSets(outDir_, plant);
    for (const std::string& n : names_) RefuseReadOnlyOutput((fs::path(outDir_) / n).string());
    work_ = (fs::path(outDir_) / (setPrefix(plant) + std::to_string(::getpid()))).string();
    removeTree(work_);
    ArmWorkPath(work_);
    if (::mkdir(work_.c_str(), 0700) != 0) {
        const int error = errno;
        DisarmWorkPath(work_);
        throw FatalError(work_ + ": cannot make the work folder: " + std::strerror(error));
    }
}

OutputSet::~OutputSet() {
    if (committed_) return;
    // Stopped among the moves: the rest of the new set follows, rather than half of it.
    if (fs::exists(fs::path(work_) / kMovesName)) finishMoves(work_, outDir_);
    removeTree(work_);
    DisarmWorkPath(work_);
}

std::string OutputSet::path(const std::string& name) const {
    return (fs::path(work_) / name).string();
}

void OutputSet::commit() {
    // Every file of the work folder but its own work files (named with a leading dot).
    std::vector<std::string> made;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(work_, ec)) {
        const std::string n = e.path().filename().string();
        if (!n.empty() && n[0] != '.' && n != kMovesName) made.push_back(n);
    }
    if (ec) throw FatalError(work_ + ": cannot list the work folder: " + ec.message());
    std::sort(made.begin(), made.end());
    for (const std::string& n : names_)
        if (std::find(made.begin(), made.end(), n) == made.end())
            throw FatalError((fs::path(outDir_) / n).string() + ": the file was not made");
    const mode_t fresh = newFileMode();
    for (const std::string& n : made) {
        const std::string target = (fs::path(outDir_) / n).string();
        // Read-only now (another program's doing since the start): never replaced.
        RefuseReadOnlyOutput(target);
        struct stat old {};
        const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : fresh;
        if (::chmod(path(n).c_str(), mode) != 0)
            throw FatalError(target + ": cannot set its permissions: " + std::strerror(errno));
    }
    // From the list to the last move no terminating signal comes between: one that arrives is
    // delivered once the new set is in place (a kill the process cannot block leaves the list for
    // the next run).
    sigset_t block, before;
    sigemptyset(&block);
    for (const int sig : kSignals) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, &before);
    struct Restore {
        sigset_t* mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, mask, nullptr); }
    } restore{&before};
    {
        const std::string list = path(kMovesName);
        std::FILE* f = std::fopen(list.c_str(), "wb");
        bool ok = f != nullptr;
        for (const std::string& n : made) ok = ok && std::fprintf(f, "%s\n", n.c_str()) > 0;
        ok = ok && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
        if (f) ok = std::fclose(f) == 0 && ok;
        if (!ok) throw FatalError(list + ": cannot write the list of the outputs");
        syncFolder(work_);
    }
    for (const std::string& n : made) {
        const std::string target = (fs::path(outDir_) / n).string();
        if (std::rename(path(n).c_str(), target.c_str()) != 0)
            throw FatalError(target +
                             ": cannot move the finished file into place: " + std::strerror(errno));
    }
    syncFolder(outDir_);
    committed_ = true;
    removeTree(work_);
    DisarmWorkPath(work_);
}

}  // namespace tav::map
