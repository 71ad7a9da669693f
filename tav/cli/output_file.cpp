#include "tav/cli/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/errors.h"
#include "tav/cli/fingerprint.h"

namespace tav::cli {

std::string hexText(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) s[static_cast<std::size_t>(i)] = kHex[value & 15];
    return s;
}

OutputFile::OutputFile(const std::string& path, bool hashed)
    : path_(path), hashed_(hashed), hash_(kFnvOffset) {
    if (path.empty() || path == "-") {
        toStdout_ = true;
        file_ = stdout;
        return;
    }
    // mkstemp opens the work file with O_EXCL: it never follows or reuses a name already there.
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw FatalError(path + ": cannot create a work file beside it: " + std::strerror(errno));
    workPath_ = name.data();
    // mkstemp makes the file private; a result file gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        ::unlink(workPath_.c_str());
        throw FatalError(path + ": cannot write: " + std::strerror(errno));
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

OutputFile::~OutputFile() {
    if (toStdout_ || committed_) return;
    if (file_) std::fclose(file_);
    ::unlink(workPath_.c_str());
}

void OutputFile::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw FatalError((toStdout_ ? std::string("standard output") : path_) +
                         ": cannot write: " + std::strerror(errno));
    size_ += bytes.size();
    if (hashed_) hash_ = fnv1a(bytes, hash_);
}

void OutputFile::commit() {
    if (committed_) return;
    const std::string name = toStdout_ ? std::string("standard output") : path_;
    if (std::fflush(file_) != 0) throw FatalError(name + ": cannot write: " + std::strerror(errno));
    if (toStdout_) {
        committed_ = true;
        return;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) throw FatalError(name + ": cannot write: " + std::strerror(errno));
    if (std::rename(workPath_.c_str(), path_.c_str()) != 0)
        throw FatalError(name + ": cannot rename the work file " + workPath_ +
                         " to it: " + std::strerror(errno));
    committed_ = true;
}

}  // namespace tav::cli
