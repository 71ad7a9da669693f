#include "tav/console/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/errors.h"
#include "common/file_lock.h"
#include "common/files.h"

namespace tav {

ReportFile::ReportFile(std::string path)
    : path_(std::move(path)),
      work_(path_ + ".NEW"),
      out_(std::make_unique<FileOut>(work_, CreateWorkFile(work_, path_))) {}

namespace {

// A work file left by a program that did not finish goes, as making a new work file would remove
// it: a file or a link (never what the link points to); anything else at the name stays.
void RemoveLeftoverWorkFile(const std::string& work) {
    struct stat st {};
    if (::lstat(work.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlink(work.c_str());
}

}  // namespace

ReportFile::ReportFile(std::string path, StringOut& memory, bool removeLeftover)
    : path_(std::move(path)), work_(path_ + ".NEW"), memory_(&memory), settled_(true) {
    memory.Clear();
    if (removeLeftover) RemoveLeftoverWorkFile(work_);
}

ReportFile::~ReportFile() {
    if (out_) out_.reset();
    if (!settled_) RemoveFile(work_);
}

void ReportFile::Close() {
    if (out_) out_->Close();
}

void ReportFile::Keep() {
    if (memory_) throw FatalError("the report " + path_ + " was not written to a file");
    Close();
    RefuseReadOnly(path_);
    RenameFile(work_, path_);
    settled_ = true;
}

void ReportFile::Discard() {
    if (memory_) return;
    Close();
    RemoveFile(work_);
    settled_ = true;
}

void AppendWhole(const std::string& path, const std::string& text) {
    FileLock lock;
    // The file is opened first: the checks that name what is wrong with it run only when the open
    // fails, or on what fstat tells of the open file, so that a batch's appends cost no lookups.
    // O_NONBLOCK: a FIFO in place of the file is refused below instead of waiting for a reader.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int err = errno;
        if (std::filesystem::is_directory(path))
            throw FatalError("cannot append to " + path + ": it is a directory, not a file");
        RefuseReadOnly(path);
        throw FatalError("cannot open " + path + " for appending: " + std::strerror(err));
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && (st.st_mode & 0222) == 0) {
        // Opened only because the program may write anyway: a file without any write permission
        // is the user's own choice to keep it as it is.
        ::close(fd);
        RefuseReadOnly(path);
        throw FatalError("cannot replace " + path + ": it is read-only");
    }
    if (!regular && !S_ISCHR(st.st_mode)) {
        ::close(fd);
        throw FatalError("cannot append to " + path + ": it is not a regular file");
    }
    if (!regular) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const off_t before = regular ? st.st_size : 0;
    std::size_t done = 0;
    bool ok = true;
    int err = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            err = n < 0 ? errno : ENOSPC;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (!ok && regular && ::ftruncate(fd, before) != 0) {
        // Nothing more can be done: the error report below still names the file.
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) throw FatalError("cannot append to " + path + ": " + std::strerror(err));
}

void FlushToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;  // nothing was written to it
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool failed = regular && ::fsync(fd) != 0;
    const int err = errno;
    ::close(fd);
    if (failed) throw FatalError("cannot write " + path + ": " + std::strerror(err));
}

}  // namespace tav
