#include "formats/catalogue_file.h"

#include <filesystem>
#include <set>
#include <vector>

#include "common/file_lock.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

// A data file's line: its name, blanks to column 16, its description.
std::string CatalogueLine(const std::string& fileName, const std::string& description) {
    std::string line = fileName;
    if (line.size() < 16) line.resize(16, ' ');
    return line + description;
}

}  // namespace

std::string CatalogueNameField(const std::string& line) {
    return line.substr(0, 12);
}

std::string CatalogueFileName(const std::string& line) {
    return TrimRight(CatalogueNameField(line));
}

std::string CatalogueWorkFile(const std::string& path) {
    std::string work = path;
    auto dot = work.find_last_of('.');
    auto slash = work.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) work.erase(dot);
    return work + ".TMP";
}

std::string CatalogueWithEntry(const std::string& path, const std::string& fileName,
                               const std::string& description) {
    const std::string newLine = CatalogueLine(fileName, description);

    std::vector<std::string> lines;
    std::error_code ec;
    // Anything of the catalogue's name is read (a directory or a FIFO there is an error report).
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        lines = ReadAllLines(path);
    std::string content;
    bool written = false;
    for (const std::string& old : lines) {
        if (!written && old.compare(fileName) > 0) {
            content += newLine + "\r\n";
            written = true;
        }
        content += old + "\r\n";
    }
    if (!written) content += newLine + "\r\n";
    return content;
}

void AddCatalogueEntry(const std::string& path, const std::string& fileName,
                       const std::string& description) {
    // Read, add and write back under the lock, so two programs adding a line at the same time
    // both keep theirs.
    FileLock lock;
    WriteFileAtomically(path, CatalogueWithEntry(path, fileName, description),
                        CatalogueWorkFile(path));
}

std::vector<std::string> CatalogueWithEntries(
    std::vector<std::string> lines,
    const std::vector<std::pair<std::string, std::string>>& entries) {
    std::set<std::string> names;
    for (const auto& entry : entries) names.insert(entry.first);
    std::erase_if(
        lines, [&names](const std::string& line) { return names.count(CatalogueFileName(line)); });
    for (const auto& [name, description] : entries) {
        auto at = lines.begin();
        while (at != lines.end() && at->compare(name) <= 0) ++at;
        lines.insert(at, CatalogueLine(name, description));
    }
    return lines;
}

}  // namespace tav
