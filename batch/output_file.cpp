/*
 * Sends output to one of three places chosen in the constructor: standard output, an existing
 * special file written in place, or a work file that gets its final name in Commit. Write treats
 * all three alike and keeps the size and checksum in step with the bytes handed over. Commit comes
 * after the last Write; without it the work file is dropped on destruction.
 */
#include "batch/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "batch/fingerprint.h"
#include "common/errors.h"
#include "common/files.h"

namespace tav::batch {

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
            // Saved first, since close() may change errno.
            const int error = errno;
            if (fd >= 0) ::close(fd);
            throw FatalError(path + ": cannot write: " + std::strerror(error));
        }
        direct_ = true;
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
        return;
    }
    if (exists) RefuseReadOnly(path);
    work_ = std::make_unique<WorkFile>(path);
    // The stream made from this descriptor closes it later; if no stream can be made, it is closed
    // by hand below.
    const int fd = work_->TakeDescriptor();
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        work_.reset();
        throw FatalError(path + ": cannot write: " + std::strerror(error));
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

OutputFile::~OutputFile() {
    // After Commit the stream is already closed, and standard output is not this object's to
    // close.
    if (toStdout_ || committed_) return;
    if (file_) std::fclose(file_);
    // The work file, if any, is removed with work_.
}

void OutputFile::Write(std::string_view bytes) {
    if (bytes.empty()) return;
    const auto fail = [&] {
        return FatalError((toStdout_ ? std::string("standard output") : path_) +
                          ": cannot write: " + std::strerror(errno));
    };
    // Pieces under 32768 bytes are gathered in the stream's buffer, which saves a system call for
    // each.
    if (bytes.size() < (1u << 15)) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) throw fail();
    } else {
        // A batch's stretch of runs goes to the file as it is, without a copy into the buffer.
        if (std::fflush(file_) != 0) throw fail();
        // The buffer has just been emptied because write() goes around it: bytes still held there
        // would land after these.
        const int fd = ::fileno(file_);
        // write() may take only part of the bytes, so each turn goes on from `done`; a call
        // interrupted by a signal is repeated.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw fail();
            done += static_cast<std::size_t>(n);
        }
    }
    // A failed write throws before this point, so its bytes are neither counted nor hashed.
    size_ += bytes.size();
    if (hashed_) hash_ = Fnv1a(bytes, hash_);
}

void OutputFile::Commit() {
    if (committed_) return;
    const std::string name = toStdout_ ? std::string("standard output") : path_;
    if (std::fflush(file_) != 0) throw FatalError(name + ": cannot write: " + std::strerror(errno));
    if (toStdout_) {
        committed_ = true;
        return;
    }
    // Closing can report an error that the flush did not, so it is checked before the rename. The
    // pointer is cleared even on failure, as the stream is gone and the destructor must not close
    // it again.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) throw FatalError(name + ": cannot write: " + std::strerror(errno));
    if (direct_) {
        committed_ = true;
        return;
    }
    work_->Commit();
    committed_ = true;
}

void RefuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs) {
    if (output.empty() || output == "-") return;
    struct stat out {};
    // An output that does not exist yet cannot be an input, and one that is not a regular file is
    // not replaced.
    if (::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return;
    for (const std::string& input : inputs) {
        struct stat in {};
        // Comparing device and inode also catches a link to the input under another name. An input
        // that cannot be examined is passed over.
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            throw FatalError("cannot replace " + output + ": it is one of the run's input files");
    }
}

}  // namespace tav::batch
