#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/errors.h"
#include "common/file_lock.h"

namespace tav {

namespace {

std::string systemReason() {
    return std::strerror(errno);
}

std::vector<std::string> splitLines(const std::string& data) {
    // CR LF, LF and a CR alone each end a line.
    // The ends are looked for byte by byte: find_first_of would search its set for every byte.
    std::vector<std::string> lines;
    const std::size_t size = data.size();
    std::size_t start = 0;
    while (start < size) {
        std::size_t end = start;
        while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
        if (end == size) {
            lines.emplace_back(data, start, std::string::npos);
            break;
        }
        lines.emplace_back(data, start, end - start);
        start = end + 1;
        if (data[end] == '\r' && start < size && data[start] == '\n') ++start;
    }
    return lines;
}

const char* kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory, not a file";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    return "it is not a regular file";
}

std::string tooLarge() {
    return "it is larger than the " + std::to_string(kMaxReadFileSize >> 20) +
           " MiB that any file of the suite can be";
}

}  // namespace

std::string readWholeFile(const std::string& path) {
    auto fail = [&](const std::string& verb, const std::string& why) {
        return FatalError(verb + " " + path + ": " + why, path, 0, verb + ": " + why);
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw fail("cannot open", systemReason());
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const std::string why = systemReason();
        ::close(fd);
        throw fail("cannot open", why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw fail("cannot open", kindOfFile(st.st_mode));
    }
    if (st.st_size > kMaxReadFileSize) {
        ::close(fd);
        throw fail("cannot read", tooLarge());
    }
    // A file that grows while it is read is read up to one byte beyond the limit, no further.
    constexpr std::size_t kLimit = static_cast<std::size_t>(kMaxReadFileSize);
    std::string data(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == data.size()) {
            if (done > kLimit) break;
            data.resize(std::min<std::size_t>(done + 65536, kLimit + 1));
        }
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = systemReason();
            ::close(fd);
            throw fail("cannot read", why);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > kLimit) throw fail("cannot read", tooLarge());
    data.resize(done);
    return data;
}

std::vector<std::string> readAllLines(const std::string& path) {
    return splitLines(readWholeFile(path));
}

LineFile::LineFile(const std::string& path) : path_(path), lines_(readAllLines(path)) {}

LineFile LineFile::fromText(const std::string& name, const std::string& text) {
    LineFile f;
    f.path_ = name;
    f.lines_ = splitLines(text);
    return f;
}

const std::string& LineFile::readLine() {
    if (atEnd()) {
        const std::string where = "after line " + std::to_string(lines_.size());
        throw FatalError(path_ + ": read past the end of the file (" + where + ")", path_,
                         static_cast<long>(lines_.size()),
                         "read past the end of the file (" + where + ")");
    }
    return lines_[next_++];
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool removeFile(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

void renameFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw FatalError("cannot rename " + from + " to " + to + ": " + systemReason());
}

void makeDirectories(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw FatalError("cannot create the directory " + dir + ": " + ec.message());
}

void refuseReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // A file without any write permission is the user's own choice to keep it as it is, even for
    // a program whose user could replace it.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        throw FatalError("cannot replace " + path + ": it is read-only");
}

void writeAllTo(int fd, const std::string& content, const std::string& shownAs) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw FatalError("cannot write " + shownAs + ": " +
                             (n < 0 ? systemReason() : std::string("nothing could be written")));
        done += static_cast<std::size_t>(n);
    }
}

void syncDirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is already done; a directory that cannot be flushed changes nothing more.
    (void)::fsync(fd);
    ::close(fd);
}

void writeFileAtomically(const std::string& path, const std::string& content) {
    writeFileAtomically(path, content, path + ".NEW");
}

void writeWorkFile(const std::string& path, const std::string& content, const std::string& work) {
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const int fd = createWorkFile(work, path);
    std::string failure;
    try {
        writeAllTo(fd, content, path);
    } catch (const FatalError& e) {
        failure = e.what();
    }
    // The new file keeps the permissions of the one it replaces.
    if (failure.empty() && replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        failure = "cannot write " + path + ": " + systemReason();
    // Flushed before the rename shows it: after a power cut the old file or the new one.
    if (failure.empty() && ::fsync(fd) != 0)
        failure = "cannot write " + path + ": " + systemReason();
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot write " + path + ": " + systemReason();
    if (!failure.empty()) {
        std::remove(work.c_str());  // the file stays as it was, and no work file is left
        throw FatalError(failure);
    }
}

void commitWorkFile(const std::string& work, const std::string& path) {
    if (std::rename(work.c_str(), path.c_str()) != 0) {
        const std::string why = systemReason();
        std::remove(work.c_str());  // the file stays as it was, and no work file is left
        throw FatalError("cannot replace " + path + ": " + why);
    }
    syncDirectoryOf(path);
}

void writeFileAtomically(const std::string& path, const std::string& content,
                         const std::string& work) {
    FileLock lock;
    refuseReadOnly(path);
    writeWorkFile(path, content, work);
    commitWorkFile(work, path);
}

bool isPlainFileName(const std::string& name) {
    if (name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
    }
    return true;
}

}  // namespace tav
