/*
 * Keeps climate files and their catalogues in step on disk. A store prepares both work files,
 * leaves a note, renames the climate file and then the catalogue, and removes the note last. A
 * note found later leads to a file without its catalogue line, which the user may then have
 * entered. A stopped import is finished from a note of its own.
 */
#include "climate/climate_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/file_lock.h"
#include "common/files.h"
#include "formats/catalogue_file.h"
#include "formats/climate_file.h"

namespace tav {

void CheckClimateStoreWritable(const ClimateKindInfo& kind) {
    MakeDirectories(ClimateDirectory(kind));
    const std::string catalogue = ClimateCataloguePath(kind);
    // Taken before the probe, which uses the same work file name as a real store.
    FileLock lock;
    // A rename needs write permission on the directory, not on the file it replaces, so a
    // read-only catalogue needs its own test.
    RefuseReadOnly(catalogue);
    // A work file made and removed again shows that the directory takes new files.
    const std::string probe = CatalogueWorkFile(catalogue);
    WriteWorkFile(catalogue, "", probe);
    RemoveFile(probe);
}

void StoreClimateFile(const ClimateState& state) {
    const ClimateBuild& b = state.build;
    const std::string path = ClimateFilePath(b);
    const std::string work = path + ".NEW";
    const std::string catalogue = ClimateCataloguePath(*b.kind);
    const std::string catalogueWork = CatalogueWorkFile(catalogue);
    MakeDirectories(ClimateDirectory(*b.kind));
    FileLock lock;
    std::error_code ec;
    // Another program may have taken the name since it was checked.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        throw FatalError("cannot store " + path + ": the name is now in use");
    RefuseReadOnly(catalogue);
    // Built from the catalogue as it stands under the lock, so entries added by other programs are
    // kept.
    const std::string newCatalogue = CatalogueWithEntry(catalogue, b.storedName, b.siteName);
    WriteWorkFile(path, ClimateFileText(state.build), work);
    try {
        WriteWorkFile(catalogue, newCatalogue, catalogueWork);
    } catch (const FatalError&) {
        RemoveFile(work);
        throw;
    }
    try {
        // Written before the first rename, so a stop between the two renames can be traced.
        // FindUncataloguedClimateFile reads these four lines by position.
        WriteFileAtomically(kStoreNoteFile, path + "\r\n" + b.storedName + "\r\n" + catalogue +
                                                "\r\n" + b.siteName + "\r\n");
        // The climate file goes first, so a stop in between never leaves a catalogue line without
        // its file.
        CommitWorkFile(work, path);
    } catch (const FatalError&) {
        RemoveFile(work);
        RemoveFile(catalogueWork);
        RemoveFile(kStoreNoteFile);
        throw;
    }
    try {
        CommitWorkFile(catalogueWork, catalogue);
    } catch (const FatalError&) {
        RemoveFile(path);  // the new climate file goes again with its catalogue line
        RemoveFile(kStoreNoteFile);
        throw;
    }
    RemoveFile(kStoreNoteFile);
}

std::string RecoveryFileName(const ClimateBuild& build) {
    // "SITE1.CML" gives "SITE1.REC"; without a stored name it is "CLIMATE.REC".
    std::string base = build.storedName.substr(0, build.storedName.find('.'));
    return (base.empty() ? std::string("CLIMATE") : base) + ".REC";
}

std::string SaveRecoveryFile(const ClimateBuild& build, const std::vector<std::string>& answers) {
    std::string text;
    // One answer to a line, as they would be typed at standard input.
    for (const std::string& a : answers) text += a + "\n";
    const std::string name = RecoveryFileName(build);
    WriteFileAtomically(name, text);
    return name;
}

}  // namespace tav

namespace tav {

std::optional<UncataloguedFile> FindUncataloguedClimateFile() {
    FileLock lock;
    if (!FileExists(kStoreNoteFile)) return std::nullopt;
    std::vector<std::string> note;
    try {
        note = ReadAllLines(kStoreNoteFile);
    } catch (const FatalError&) {
    }
    // An unreadable note leaves the list empty and fails this test. A missing climate file means
    // the stop came before its rename.
    if (note.size() >= 4 && FileExists(note[0])) {
        UncataloguedFile f{note[0], note[1], note[2], note[3]};
        bool listed = false;
        if (FileExists(f.catalogue))
            for (const std::string& line : ReadAllLines(f.catalogue))
                listed = listed || CatalogueFileName(line) == f.name;
        if (!listed) return f;
    }
    // Nothing is left to ask, so the note goes.
    RemoveFile(kStoreNoteFile);
    return std::nullopt;
}

void SettleUncataloguedClimateFile(const UncataloguedFile& file, bool catalogue) {
    FileLock lock;
    // Entered before the note is removed: if this throws, the note stays and the question returns.
    if (catalogue) AddCatalogueEntry(file.catalogue, file.name, file.siteName);
    RemoveFile(kStoreNoteFile);
}

}  // namespace tav

namespace tav {

void SyncDirectory(const std::string& directory) {
    const std::string dir = directory.empty() ? "." : directory;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The renames are already done, so a directory that cannot be opened is passed over.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void WriteImportNote(const std::vector<ImportNoteEntry>& entries) {
    // A heading, then a work name and a final name for each file.
    std::string text = "climate import\n";
    for (const ImportNoteEntry& e : entries) text += e.work + "\n" + e.path + "\n";
    WriteFileAtomically(kImportNoteFile, text);
}

std::size_t FinishStoppedImport() {
    // Without a note there is nothing to lock for (a running import removes its own note).
    if (!FileExists(kImportNoteFile)) return 0;
    FileLock lock;
    // Looked at again under the lock, since a running import may have removed its note meanwhile.
    if (!FileExists(kImportNoteFile)) return 0;
    std::vector<std::string> note;
    try {
        note = ReadAllLines(kImportNoteFile);
    } catch (const FatalError& e) {
        throw FatalError(std::string(kImportNoteFile) +
                         ": the note of a stopped import cannot be read: " + e.what());
    }
    // The heading plus pairs make an odd count: three files give 7 lines.
    if (note.empty() || note[0] != "climate import" || note.size() % 2 != 1)
        throw FatalError(std::string(kImportNoteFile) +
                         ": not the note of a stopped import (remove it by hand once the "
                         "catalogues are checked)");
    std::size_t renamed = 0;
    std::set<std::string> directories;
    // With 7 lines, i takes 1, 3 and 5. Finished pairs are skipped, so a failed run can be
    // repeated.
    for (std::size_t i = 1; i + 1 < note.size(); i += 2) {
        if (!FileExists(note[i])) continue;  // renamed before the import stopped
        try {
            RenameFile(note[i], note[i + 1]);
        } catch (const FatalError& e) {
            throw FatalError(std::string(kImportNoteFile) +
                             ": cannot finish the stopped import: " + e.what());
        }
        ++renamed;
        // Keeps the path up to its last slash; without one this is empty, which SyncDirectory
        // takes as the current directory.
        directories.insert(note[i + 1].substr(0, note[i + 1].find_last_of('/') + 1));
    }
    // Synced before the note goes, so a power cut cannot lose the renames and the note together.
    for (const std::string& d : directories) SyncDirectory(d);
    RemoveFile(kImportNoteFile);
    return renamed;
}

}  // namespace tav
