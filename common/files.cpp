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
#include "common/text_out.h"

namespace tav {

namespace {

std::string SystemReason() {
    return std::strerror(errno);
}

std::vector<std::string> SplitLines(const std::string& data) {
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

const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory, not a file";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    return "it is not a regular file";
}

std::string TooLarge() {
    return "it is larger than the " + std::to_string(kMaxReadFileSize >> 20) +
           " MiB that any file of the suite can be";
}

FatalError ReadFailure(const std::string& path, const std::string& verb, const std::string& why) {
    return FatalError(verb + " " + path + ": " + why, path, 0, verb + ": " + why);
}

// Opens a regular file for reading and returns its descriptor and size; a FIFO, device, socket or
// directory, and a file above `limit` bytes (none when negative), are refused.
int OpenForReading(const std::string& path, off_t& size, long long limit = kMaxReadFileSize) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw ReadFailure(path, "cannot open", SystemReason());
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const std::string why = SystemReason();
        ::close(fd);
        throw ReadFailure(path, "cannot open", why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw ReadFailure(path, "cannot open", KindOfFile(st.st_mode));
    }
    if (limit >= 0 && st.st_size > limit) {
        ::close(fd);
        throw ReadFailure(path, "cannot read", TooLarge());
    }
    size = st.st_size;
    return fd;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    off_t size = 0;
    const int fd = OpenForReading(path, size);
    // A file that grows while it is read is read up to one byte beyond the limit, no further.
    constexpr std::size_t kLimit = static_cast<std::size_t>(kMaxReadFileSize);
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == data.size()) {
            if (done > kLimit) break;
            data.resize(std::min<std::size_t>(done + 65536, kLimit + 1));
        }
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = SystemReason();
            ::close(fd);
            throw ReadFailure(path, "cannot read", why);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > kLimit) throw ReadFailure(path, "cannot read", TooLarge());
    data.resize(done);
    return data;
}

std::vector<std::string> ReadAllLines(const std::string& path) {
    return SplitLines(ReadWholeFile(path));
}

namespace {

bool TextEndsInMidLine(const std::string& text) {
    return !text.empty() && text.back() != '\n' && text.back() != '\r';
}

}  // namespace

LineFile::LineFile(const std::string& path) : path_(path) {
    const std::string text = ReadWholeFile(path);
    lines_ = SplitLines(text);
    endsInMidLine_ = TextEndsInMidLine(text);
}

LineFile LineFile::FromText(const std::string& name, const std::string& text) {
    LineFile f;
    f.path_ = name;
    f.lines_ = SplitLines(text);
    f.endsInMidLine_ = TextEndsInMidLine(text);
    return f;
}

LineStream::LineStream(std::string path, long long limit) : path_(std::move(path)), limit_(limit) {
    off_t size = 0;
    fd_ = OpenForReading(path_, size, limit_);
    size_ = size;
}

LineStream::LineStream(const LineStream& whole, long long from, long long to)
    : path_(whole.path_),
      size_(whole.size_),
      from_(from),
      offset_(from),
      to_(to),
      limit_(kNoSizeLimit) {
    fd_ = ::fcntl(whole.fd_, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) throw ReadFailure(path_, "cannot read", SystemReason());
}

LineStream::~LineStream() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineStream::Refill() {
    if (buffer_.empty()) buffer_.resize(65536);
    for (;;) {
        // A slice reads at its own offset (the descriptor's position is shared with the whole).
        const ssize_t n = offset_ < 0
                              ? ::read(fd_, buffer_.data(), buffer_.size())
                              : ::pread(fd_, buffer_.data(),
                                        static_cast<std::size_t>(std::min<long long>(
                                            static_cast<long long>(buffer_.size()), to_ - offset_)),
                                        offset_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ReadFailure(path_, "cannot read", SystemReason());
        pos_ = 0;
        end_ = static_cast<std::size_t>(n);
        read_ += n;
        if (offset_ >= 0) offset_ += n;
        // As ReadWholeFile: a file that grows beyond the limit while it is read is refused.
        if (limit_ >= 0 && read_ > limit_) throw ReadFailure(path_, "cannot read", TooLarge());
        return n > 0;
    }
}

bool LineStream::Next(std::string& line) {
    // CR LF, LF and a CR alone each end a line, as SplitLines splits them; a CR LF may be cut by
    // the end of the buffer.
    line.clear();
    for (;;) {
        if (pos_ == end_ && !Refill()) return false;
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        break;
    }
    for (;;) {
        // The first LF, then a CR before it (rare): two scans of the block's bytes at memchr's
        // pace instead of one byte at a time.
        const char* from = buffer_.data() + pos_;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end_ - pos_));
        const std::size_t upTo = lf ? static_cast<std::size_t>(lf - buffer_.data()) : end_;
        const auto* cr = static_cast<const char*>(std::memchr(from, '\r', upTo - pos_));
        const std::size_t at = cr ? static_cast<std::size_t>(cr - buffer_.data()) : upTo;
        line.append(buffer_, pos_, at - pos_);
        if (at < end_) {
            skipLineFeed_ = buffer_[at] == '\r';
            pos_ = at + 1;
            return true;
        }
        pos_ = end_;
        if (!Refill()) return true;  // the last line, without a line end
    }
}

long long LineStream::SkipLine() {
    std::string rest;
    Next(rest);
    // A CR that ended the line may be the first half of a CR LF.
    if (skipLineFeed_ && (pos_ < end_ || Refill()) && buffer_[pos_] == '\n') ++pos_;
    skipLineFeed_ = false;
    return offset_ - static_cast<long long>(end_ - pos_);
}

void LineStream::Rewind() {
    if (from_ >= 0)
        offset_ = from_;
    else if (::lseek(fd_, 0, SEEK_SET) != 0)
        throw ReadFailure(path_, "cannot read", SystemReason());
    pos_ = end_ = 0;
    read_ = 0;
    skipLineFeed_ = false;
}

const std::string& LineFile::ReadLine() {
    if (AtEnd()) {
        const std::string where = "after line " + std::to_string(lines_.size());
        throw FatalError(path_ + ": read past the end of the file (" + where + ")", path_,
                         static_cast<long>(lines_.size()),
                         "read past the end of the file (" + where + ")");
    }
    return lines_[next_++];
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool RemoveFile(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

void RenameFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw FatalError("cannot rename " + from + " to " + to + ": " + SystemReason());
}

void MakeDirectories(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw FatalError("cannot create the directory " + dir + ": " + ec.message());
}

void RefuseReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // A file without any write permission is the user's own choice to keep it as it is, even for
    // a program whose user could replace it.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        throw FatalError("cannot replace " + path + ": it is read-only");
}

void WriteAllTo(int fd, const std::string& content, const std::string& shownAs) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw FatalError("cannot write " + shownAs + ": " +
                             (n < 0 ? SystemReason() : std::string("nothing could be written")));
        done += static_cast<std::size_t>(n);
    }
}

void SyncDirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is already done; a directory that cannot be flushed changes nothing more.
    (void)::fsync(fd);
    ::close(fd);
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
    WriteFileAtomically(path, content, path + ".NEW");
}

namespace {

// Makes the work file `work` of `path` with what `fill` writes to its descriptor: it keeps the
// permissions of the file it replaces and is flushed to the disk; on a failure, or whatever `fill`
// throws, it is removed and the error thrown on.
template <typename Fill>
void MakeWorkFile(const std::string& path, const std::string& work, Fill&& fill) {
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const int fd = CreateWorkFile(work, path);
    try {
        fill(fd);
    } catch (...) {
        ::close(fd);
        std::remove(work.c_str());  // the file stays as it was, and no work file is left
        throw;
    }
    std::string failure;
    // The new file keeps the permissions of the one it replaces.
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        failure = "cannot write " + path + ": " + SystemReason();
    // Flushed before the rename shows it: after a power cut the old file or the new one.
    if (failure.empty() && ::fsync(fd) != 0)
        failure = "cannot write " + path + ": " + SystemReason();
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot write " + path + ": " + SystemReason();
    if (!failure.empty()) {
        std::remove(work.c_str());
        throw FatalError(failure);
    }
}

// Text written to a work file through a buffer, CR LF line ends; write errors name `shownAs`.
class WorkFileOut final : public TextOut {
  public:
    WorkFileOut(int fd, const std::string& shownAs) : fd_(fd), shownAs_(shownAs) {}
    void Flush() {
        WriteAllTo(fd_, buffer_, shownAs_);
        buffer_.clear();
    }

  protected:
    void Emit(std::string_view chars) override {
        buffer_.append(chars);
        if (buffer_.size() >= kFlushAt) Flush();
    }
    void EmitLineEnd() override { Emit("\r\n"); }

  private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    int fd_;
    const std::string& shownAs_;
    std::string buffer_;
};

}  // namespace

void WriteWorkFile(const std::string& path, const std::string& content, const std::string& work) {
    MakeWorkFile(path, work, [&](int fd) { WriteAllTo(fd, content, path); });
}

void WriteFileAtomically(const std::string& path, const std::function<void(TextOut&)>& write) {
    const std::string work = path + ".NEW";
    FileLock lock;
    RefuseReadOnly(path);
    MakeWorkFile(path, work, [&](int fd) {
        WorkFileOut out(fd, path);
        write(out);
        out.Flush();
    });
    CommitWorkFile(work, path);
}

void CommitWorkFile(const std::string& work, const std::string& path) {
    if (std::rename(work.c_str(), path.c_str()) != 0) {
        const std::string why = SystemReason();
        std::remove(work.c_str());  // the file stays as it was, and no work file is left
        throw FatalError("cannot replace " + path + ": " + why);
    }
    SyncDirectoryOf(path);
}

void WriteFileAtomically(const std::string& path, const std::string& content,
                         const std::string& work) {
    FileLock lock;
    RefuseReadOnly(path);
    WriteWorkFile(path, content, work);
    CommitWorkFile(work, path);
}

bool IsPlainFileName(const std::string& name) {
    if (name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
    }
    return true;
}

}  // namespace tav
