#include "common/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/errors.h"

namespace tav {

namespace {

std::string systemReason() {
    return std::strerror(errno);
}

std::vector<std::string> splitLines(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t nl = data.find('\n', start);
        std::size_t end = nl == std::string::npos ? data.size() : nl;
        std::size_t len = end - start;
        if (len > 0 && data[start + len - 1] == '\r') --len;
        lines.emplace_back(data, start, len);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> readAllLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FatalError("cannot open " + path + ": " + systemReason());
    // A directory opens like an empty file here; an empty name in a path leads to one.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw FatalError("cannot open " + path + ": it is a directory, not a file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw FatalError("cannot read " + path);
    return splitLines(ss.str());
}

LineFile::LineFile(const std::string& path) : path_(path), lines_(readAllLines(path)) {}

const std::string& LineFile::readLine() {
    if (atEnd())
        throw FatalError(path_ + ": read past the end of the file (after line " +
                         std::to_string(lines_.size()) + ")");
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

void writeFileAtomically(const std::string& path, const std::string& content) {
    std::string work = path + ".NEW";
    {
        std::ofstream out(work, std::ios::binary | std::ios::trunc);
        if (!out) throw FatalError("cannot open " + work + " for writing: " + systemReason());
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(work.c_str());
            throw FatalError("cannot write " + work);
        }
    }
    try {
        renameFile(work, path);
    } catch (const FatalError&) {
        std::remove(work.c_str());  // the file stays as it was, and no work file is left
        throw;
    }
}

bool isPlainFileName(const std::string& name) {
    if (name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
    }
    return true;
}

}  // namespace tav
