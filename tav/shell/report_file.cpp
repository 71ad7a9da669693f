/*
 * Builds a report in a work file named after its final path plus ".NEW", then settles it: keep()
 * renames it into place, discard() deletes it, and the destructor deletes one that was never
 * settled. appendWhole stands apart: it adds a text to the end of a file and cuts a failed append
 * back to the old length.
 */
#include "tav/shell/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/errors.h"
#include "common/files.h"

namespace tav {

ReportFile::ReportFile(std::string path)
    : path_(std::move(path)),
      work_(path_ + ".NEW"),
      out_(std::make_unique<FileOut>(work_, FileOut::Mode::Write)) {}

ReportFile::~ReportFile() {
    if (out_) out_.reset();
    if (!settled_) removeFile(work_);
}

void ReportFile::close() {
    if (out_) out_->close();
}

void ReportFile::keep() {
    close();
    renameFile(work_, path_);
    settled_ = true;
}

void ReportFile::discard() {
    close();
    removeFile(work_);
    settled_ = true;
}

void appendWhole(const std::string& path, const std::string& text) {
    if (std::filesystem::is_directory(path))
        throw FatalError("cannot append to " + path + ": it is a directory, not a file");
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw FatalError("cannot open " + path + " for appending: " + std::strerror(errno));
    struct stat st {};
    // The size before the append is the rollback point; -1 from a failed fstat skips the writing.
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    std::size_t done = 0;
    bool ok = before >= 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write stored nothing, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // Saved here because ftruncate and close may overwrite errno.
    const int err = errno;
    if (!ok && before >= 0 && ::ftruncate(fd, before) != 0) {
        // Nothing more can be done: the error report below still names the file.
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
    }
    if (!ok) throw FatalError("cannot append to " + path + ": " + std::strerror(err));
}

}  // namespace tav
