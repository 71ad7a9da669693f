#include "climate/table_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "batch/work_file.h"
#include "climate/climate_store.h"
#include "climate/plausibility.h"
#include "common/errors.h"
#include "common/file_lock.h"
#include "common/files.h"
#include "formats/catalogue_file.h"
#include "formats/climate_file.h"

namespace tav {

namespace {

std::string SystemReason(int error) {
    return std::strerror(error);
}

std::string ProblemMessage(const std::string& table, const TableProblem& p) {
    std::string m = "climate: " + table + ":" + std::to_string(p.line) + ": ";
    if (!p.column.empty()) m += p.column + ": ";
    return m + p.reason;
}

// A file written under a work name beside its own, renamed over it once every file is written.
struct StagedFile {
    std::string path;
    std::string work;
    batch::RemovedOnSignal removal;  // the work file, while a signal that ends the import would
                                     // leave it behind
};

// Writes the work file of `path` (the lock is held), flushed to the disk, with the permissions of
// the file it replaces.
StagedFile Stage(const std::string& path, const std::string& work, const std::string& content) {
    StagedFile staged{path, work, {}};
    int fd;
    {
        const batch::BlockEndingSignals blocked;
        fd = CreateWorkFile(work, path);
        staged.removal = batch::RemovedOnSignal(work);
    }
    int error = 0;
    std::size_t done = 0;
    while (done < content.size() && error == 0) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            done += static_cast<std::size_t>(n);
    }
    struct stat old {};
    if (error == 0 && ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(work.c_str());
        throw FatalError("cannot write " + path + ": " + SystemReason(error));
    }
    return staged;
}

// Why an existing climate file may not be replaced, or empty when it may.
std::string ReplaceProblem(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return "a directory of that name is in the way";
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return "it is not a file";
    // As for every kept file: one without write permission is not replaced, even by a user who
    // could.
    if (S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
        return "it is read-only, and is not replaced";
    return {};
}

bool NameInUse(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string ReadTableFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw FatalError("cannot open " + path + ": " + SystemReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FatalError("cannot read " + path + ": not a regular file");
    }
    if (static_cast<std::size_t>(st.st_size) > kTableSizeLimit) {
        ::close(fd);
        throw FatalError("cannot read " + path + ": larger than " +
                         std::to_string(kTableSizeLimit >> 20) + " MiB");
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            throw FatalError("cannot read " + path + ": " + SystemReason(e));
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kTableSizeLimit) {
            ::close(fd);
            throw FatalError("cannot read " + path + ": larger than " +
                             std::to_string(kTableSizeLimit >> 20) + " MiB");
        }
    }
    ::close(fd);
    return text;
}

CheckedTable CheckTableText(const std::string& text, const TableOptions& options,
                            const std::string& name, std::vector<std::string>& messages) {
    // The records are checked as they are read, one station at a time.
    CsvReader reader(text);
    CheckedTable checked =
        CheckTableRecords([&reader](CsvRecord& record) { return reader.Next(record); }, options);
    if (const auto& error = reader.Error()) {
        messages.push_back("climate: " + name + ":" + std::to_string(error->line) + ": " +
                           error->reason);
        return {};
    }
    for (const TableProblem& p : checked.problems) messages.push_back(ProblemMessage(name, p));
    if (checked.moreProblems > 0)
        messages.push_back("climate: " + name + ": " + std::to_string(checked.moreProblems) +
                           " more problems (only the first " + std::to_string(kShownProblems) +
                           " are shown)");
    return checked;
}

std::string StationFileText(const ClimateBuild& build) {
    return ClimateFileText(build);
}

std::vector<std::string> StationWarnings(const std::string& table, const TableStation& station) {
    const ClimateBuild& b = station.build;
    ClimateValues v;
    for (int i = 1; i <= kClimateItems; ++i)
        for (int j = 1; j <= kClimateColumns; ++j) {
            auto& value = v.items[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
            if (i == kDayLengthItem) {
                const std::string& t = b.dayLengths[static_cast<std::size_t>(j - 1)];
                char* end = nullptr;
                const double d = std::strtod(t.c_str(), &end);
                if (end != t.c_str()) value = d;
            } else {
                value = b.grid[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
            }
        }
    v.kind = b.kind;
    v.startPeriod = b.startPeriod;
    v.latitude = b.latitude;
    v.labels = b.periodLabels;
    std::vector<std::string> out;
    for (const PlausibilityWarning& w : CheckPlausibility(v)) {
        const std::size_t line =
            w.column >= 1 ? station.rowLines[static_cast<std::size_t>(w.column - 1)] : 0;
        out.push_back("climate: " + table + ":" +
                      std::to_string(line != 0 ? line : station.firstLine) +
                      ": warning: " + b.storedName + ", " + w.text);
    }
    return out;
}

ImportOutcome ImportTable(const ImportRequest& request) {
    ImportOutcome out;
    auto fail = [&out](const std::string& message) {
        out.messages.push_back(message);
        out.status = 1;
        out.written.clear();
        return out;
    };
    // An earlier import stopped among its renames is finished first, whatever this table holds.
    try {
        if (const std::size_t n = FinishStoppedImport(); n > 0)
            out.notices.push_back("climate: " + std::string(kImportNoteFile) +
                                  ": finished an earlier import that had stopped while it put "
                                  "its files in place (" +
                                  std::to_string(n) + " files renamed into place)");
    } catch (const FatalError& e) {
        return fail(std::string("climate: ") + e.what());
    }
    std::string text;
    try {
        text = ReadTableFile(request.table);
    } catch (const FatalError& e) {
        return fail(std::string("climate: ") + e.what());
    }
    const CheckedTable checked = CheckTableText(text, request.options, request.table, out.messages);
    if (!out.messages.empty()) {
        out.status = 1;
        return out;
    }
    for (const TableStation& s : checked.stations)
        for (std::string& w : StationWarnings(request.table, s))
            out.warnings.push_back(std::move(w));

    // The names in use, then the files: checked and written under the lock of the working
    // directory, so that no other program of the suite takes a name or rewrites a catalogue
    // between the check and the write.
    std::optional<FileLock> lock;
    try {
        lock.emplace();
    } catch (const FatalError& e) {
        return fail(std::string("climate: ") + e.what());
    }
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> catalogues;
    for (const TableStation& s : checked.stations) {
        const std::string path = ClimateFilePath(s.build);
        catalogues[ClimateCataloguePath(*s.build.kind)].emplace_back(s.build.storedName,
                                                                     s.build.siteName);
        if (!NameInUse(path)) continue;
        const std::string why = request.replace ? ReplaceProblem(path) : std::string();
        if (request.replace && why.empty()) continue;
        TableProblem p{
            s.firstLine, 0, "file",
            path + " is already in use" +
                (request.replace ? ": " + why : std::string(" (--replace replaces it)"))};
        out.messages.push_back(ProblemMessage(request.table, p));
    }
    for (const auto& [path, entries] : catalogues) {
        try {
            RefuseReadOnly(path);
        } catch (const FatalError& e) {
            out.messages.push_back(std::string("climate: ") + e.what());
        }
    }
    if (!out.messages.empty()) {
        out.status = 1;
        return out;
    }

    // Every new file is written under its work name first; only when all are written are they
    // renamed into place, the climate files before the catalogues that list them.
    std::vector<StagedFile> staged;
    std::vector<bool> fresh;               // by climate file: no file of that name before
    std::vector<std::string> catalogueOf;  // by climate file
    std::set<std::string> cataloguesInPlace;
    try {
        for (const TableStation& s : checked.stations) {
            MakeDirectories(ClimateDirectory(*s.build.kind));
            const std::string path = ClimateFilePath(s.build);
            fresh.push_back(!NameInUse(path));
            catalogueOf.push_back(ClimateCataloguePath(*s.build.kind));
            staged.push_back(Stage(path, path + ".NEW", StationFileText(s.build)));
        }
        for (const auto& [path, entries] : catalogues) {
            std::vector<std::string> lines;
            if (NameInUse(path)) lines = ReadAllLines(path);
            std::string content;
            for (const std::string& line : CatalogueWithEntries(lines, entries))
                content += line + "\r\n";
            staged.push_back(Stage(path, CatalogueWorkFile(path), content));
        }
    } catch (const FatalError& e) {
        for (const StagedFile& f : staged) ::unlink(f.work.c_str());
        return fail(std::string("climate: ") + e.what());
    }

    // The renames: the note first, so that an import stopped among them is finished by the next
    // one; the signals that end a program wait until the last rename, so that a kill or a hang-up
    // never falls between a climate file and its catalogue.
    const std::size_t files = checked.stations.size();
    const batch::BlockEndingSignals held;
    try {
        std::vector<ImportNoteEntry> note;
        for (const StagedFile& f : staged) note.push_back({f.work, f.path});
        WriteImportNote(note);
        // The climate files are in place on the disk before the catalogues that list them.
        const auto renameRange = [&](std::size_t from, std::size_t to) {
            std::set<std::string> directories;
            for (std::size_t i = from; i < to; ++i) {
                RenameFile(staged[i].work, staged[i].path);
                staged[i].work.clear();
                staged[i].removal.Forget();
                if (i >= files) cataloguesInPlace.insert(staged[i].path);
                directories.insert(staged[i].path.substr(0, staged[i].path.find_last_of('/') + 1));
            }
            for (const std::string& d : directories) SyncDirectory(d);
        };
        renameRange(0, files);
        for (std::size_t i = 0; i < files; ++i) out.written.push_back(staged[i].path);
        renameRange(files, staged.size());
        RemoveFile(kImportNoteFile);
    } catch (const FatalError& e) {
        // Undone: the new climate files whose catalogue was not replaced go again (a replaced
        // file keeps its line), and so do the work files not renamed.
        std::size_t removed = 0;
        for (std::size_t i = 0; i < files; ++i)
            if (staged[i].work.empty() && fresh[i] && !cataloguesInPlace.count(catalogueOf[i]) &&
                ::unlink(staged[i].path.c_str()) == 0)
                ++removed;
        for (const StagedFile& f : staged)
            if (!f.work.empty()) ::unlink(f.work.c_str());
        ::unlink(kImportNoteFile);
        return fail(std::string("climate: ") + e.what() + "; the import is undone" +
                    (removed > 0 ? " (removed " + std::to_string(removed) +
                                       " new climate files that no catalogue listed)"
                                 : std::string()));
    }
    return out;
}

}  // namespace tav
