#include "tav/map/output_set.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/errors.h"

namespace tav::map {

namespace fs = std::filesystem;

namespace {

const char* const kMovesName = "MOVES";

std::string SetPrefix(const std::string& plant) {
    return "." + plant + ".set-";
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Moves the files the list names from `work` into `outDir`.
void FinishMoves(const std::string& work, const std::string& outDir) {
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
    const std::string prefix = SetPrefix(plant);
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
        if (fs::exists(e.path() / kMovesName)) FinishMoves(e.path().string(), outDir);
        RemoveTree(e.path().string());
    }
}

OutputSet::OutputSet(std::string outDir, const std::string& plant, std::vector<std::string> names)
    : outDir_(std::move(outDir)), names_(std::move(names)) {
    RecoverOutputSets(outDir_, plant);
    for (const std::string& n : names_) RefuseReadOnlyOutput((fs::path(outDir_) / n).string());
    work_ = (fs::path(outDir_) / (SetPrefix(plant) + std::to_string(::getpid()))).string();
    RemoveTree(work_);
    int error = 0;
    {
        // No ending signal between the folder's making and its name reaching their handler.
        const batch::BlockEndingSignals blocked;
        if (::mkdir(work_.c_str(), 0700) == 0)
            removal_ = batch::RemovedOnSignal(work_);
        else
            error = errno;
    }
    if (error) throw FatalError(work_ + ": cannot make the work folder: " + std::strerror(error));
}

OutputSet::~OutputSet() {
    if (committed_) return;
    // Stopped among the moves: the rest of the new set follows, rather than half of it.
    if (fs::exists(fs::path(work_) / kMovesName)) FinishMoves(work_, outDir_);
    RemoveTree(work_);
    removal_.Forget();
}

std::string OutputSet::Path(const std::string& name) const {
    return (fs::path(work_) / name).string();
}

void OutputSet::Commit() {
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
    const mode_t fresh = NewFileMode();
    for (const std::string& n : made) {
        const std::string target = (fs::path(outDir_) / n).string();
        // Read-only now (another program's doing since the start): never replaced.
        RefuseReadOnlyOutput(target);
        struct stat old {};
        const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : fresh;
        if (::chmod(Path(n).c_str(), mode) != 0)
            throw FatalError(target + ": cannot set its permissions: " + std::strerror(errno));
    }
    // From the list to the last move no terminating signal comes between: one that arrives is
    // delivered once the new set is in place (a kill the process cannot block leaves the list for
    // the next run).
    const batch::BlockEndingSignals blocked;
    {
        const std::string list = Path(kMovesName);
        std::FILE* f = std::fopen(list.c_str(), "wb");
        bool ok = f != nullptr;
        for (const std::string& n : made) ok = ok && std::fprintf(f, "%s\n", n.c_str()) > 0;
        ok = ok && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
        if (f) ok = std::fclose(f) == 0 && ok;
        if (!ok) throw FatalError(list + ": cannot write the list of the outputs");
        SyncFolder(work_);
    }
    for (const std::string& n : made) {
        const std::string target = (fs::path(outDir_) / n).string();
        if (std::rename(Path(n).c_str(), target.c_str()) != 0)
            throw FatalError(target +
                             ": cannot move the finished file into place: " + std::strerror(errno));
    }
    SyncFolder(outDir_);
    committed_ = true;
    RemoveTree(work_);
    removal_.Forget();
}

}  // namespace tav::map
