/*
 * Puts a new climate file and its catalogue line in place as a pair, and lets a later start pick
 * up a store that stopped halfway. Storing prepares both contents first, then leaves a four-line
 * note, renames the two work files and deletes the note last. The search at the next start reads
 * that note back, and its result goes to the settling call, which ends the matter. These steps run
 * under a FileLock; the recovery file of typed answers is written without one.
 */
#include "climate/climate_store.h"

#include <algorithm>
#include <filesystem>

#include "climate/climate_file.h"
#include "common/catalogue.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/file_lock.h"
#include "common/files.h"

namespace tav {

void CheckClimateStoreWritable(const ClimateKindInfo& kind) {
    makeDirectories(climateDirectory(kind));
    const std::string catalogue = climateCataloguePath(kind);
    FileLock lock;
    refuseReadOnly(catalogue);
    // A work file made and removed again shows that the directory takes new files.
    const std::string probe = catalogueWorkFile(catalogue);
    writeWorkFile(catalogue, "", probe);
    removeFile(probe);
}

void StoreClimateFile(const ClimateState& state) {
    const ClimateBuild& b = state.build;
    const std::string path = climateFilePath(b);
    const std::string work = path + ".NEW";
    const std::string catalogue = climateCataloguePath(*b.kind);
    const std::string catalogueWork = catalogueWorkFile(catalogue);
    makeDirectories(climateDirectory(*b.kind));
    FileLock lock;
    std::error_code ec;
    // Another program may have taken the name since it was checked.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        throw FatalError("cannot store " + path + ": the name is now in use");
    refuseReadOnly(catalogue);
    // The new catalogue text is worked out under the lock and before any file is written, so a
    // failure here needs no clean-up.
    const std::string newCatalogue = catalogueWithEntry(catalogue, b.storedName, b.siteName);
    writeWorkFile(path, ClimateFileText(state), work);
    try {
        writeWorkFile(catalogue, newCatalogue, catalogueWork);
    } catch (const FatalError&) {
        removeFile(work);
        throw;
    }
    // Both work files are complete by now, so only renames remain. The note's order (path, name,
    // catalogue, site name) is the one FindUncataloguedClimateFile reads by index.
    try {
        writeFileAtomically(kStoreNoteFile, path + "\r\n" + b.storedName + "\r\n" + catalogue +
                                                "\r\n" + b.siteName + "\r\n");
        commitWorkFile(work, path);
    } catch (const FatalError&) {
        removeFile(work);
        removeFile(catalogueWork);
        removeFile(kStoreNoteFile);
        throw;
    }
    // The climate file now stands under its own name without a line, the state the note records if
    // the program stops here.
    try {
        commitWorkFile(catalogueWork, catalogue);
    } catch (const FatalError&) {
        removeFile(path);  // the new climate file goes again with its catalogue line
        removeFile(kStoreNoteFile);
        throw;
    }
    removeFile(kStoreNoteFile);
}

// "SITE1.CML" gives "SITE1.REC"; a name without a point is used whole, and an empty base gives
// "CLIMATE.REC".
std::string recoveryFileName(const ClimateBuild& build) {
    std::string base = build.storedName.substr(0, build.storedName.find('.'));
    return (base.empty() ? std::string("CLIMATE") : base) + ".REC";
}

std::string SaveRecoveryFile(const ClimateBuild& build, const std::vector<std::string>& answers) {
    std::string text;
    for (const std::string& a : answers) text += a + "\n";
    const std::string name = recoveryFileName(build);
    writeFileAtomically(name, text);
    return name;
}

}  // namespace tav

namespace tav {

std::optional<UncataloguedFile> FindUncataloguedClimateFile() {
    FileLock lock;
    if (!fileExists(kStoreNoteFile)) return std::nullopt;
    // If the note cannot be read, this stays empty, fails the size test below and the note is
    // dropped.
    std::vector<std::string> note;
    try {
        note = readAllLines(kStoreNoteFile);
    } catch (const FatalError&) {
    }
    if (note.size() >= 4 && fileExists(note[0])) {
        UncataloguedFile f{note[0], note[1], note[2], note[3]};
        // A missing catalogue counts as not listed. The note stays on disk when a file is
        // returned, until the settling call removes it.
        bool listed = false;
        if (fileExists(f.catalogue))
            for (const std::string& line : readAllLines(f.catalogue))
                listed = listed || catalogueFileName(line) == f.name;
        if (!listed) return f;
    }
    removeFile(kStoreNoteFile);
    return std::nullopt;
}

void SettleUncataloguedClimateFile(const UncataloguedFile& file, bool catalogue) {
    FileLock lock;
    // The entry comes before the note's removal: if adding it throws, the note survives for the
    // next start.
    if (catalogue) AddCatalogueEntry(file.catalogue, file.name, file.siteName);
    removeFile(kStoreNoteFile);
}

}  // namespace tav
