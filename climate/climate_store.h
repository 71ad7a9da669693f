// Storing a new climate file together with its catalogue line: both are written in full to work
// files first, then the climate file and the catalogue are renamed into place in that order, all
// under the lock of the working directory; a failure removes what was written, so a climate file
// is never left without its line. A store that fails keeps the typed answers in a recovery file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "climate/climate_state.h"

namespace tav {

// Before the first value is asked: the kind's directory (created when missing) and its catalogue
// can be written, else FatalError naming them.
void CheckClimateStoreWritable(const ClimateKindInfo& kind);

// Stores the climate file of `state.build` and its catalogue line; FatalError naming the file
// and the reason, with nothing left behind.
void StoreClimateFile(const ClimateState& state);

// The recovery file of a build: "NAME.REC" in the working directory (NAME the file's base name).
std::string RecoveryFileName(const ClimateBuild& build);

// Writes `answers` (one a line, from the main menu's choice on, ending with the main menu's exit)
// to the recovery file, so that `climate < NAME.REC` types them in again; returns its name.
std::string SaveRecoveryFile(const ClimateBuild& build, const std::vector<std::string>& answers);

}  // namespace tav

namespace tav {

// The note of a store in progress, in the working directory: written before the climate file is
// renamed into place and removed once its catalogue line is in, so that a store stopped between
// the two (Ctrl-C, kill -9, a power cut) is found at the next start.
inline constexpr const char* kStoreNoteFile = "CLIMATE.JNL";

// A climate file that such a stopped store left without its catalogue line.
struct UncataloguedFile {
    std::string path;       // "CLIMATES/MONTHS/ACTUAL/SITE1.CML"
    std::string name;       // "SITE1.CML"
    std::string catalogue;  // the kind's catalogue
    std::string siteName;   // the description its catalogue line gets
};

// The file left by a stopped store, if any (the note is removed when nothing is left to do).
std::optional<UncataloguedFile> FindUncataloguedClimateFile();
// Enters it in its catalogue (when `catalogue`) and removes the note.
void SettleUncataloguedClimateFile(const UncataloguedFile& file, bool catalogue);

}  // namespace tav

namespace tav {

// The note of a `climate import` that is putting its files in place: written (flushed) once every
// work file is complete, before the first rename, and removed after the last. An import stopped
// between the renames (kill -9, a power cut) leaves it with the work files not yet renamed; the
// next import or CLIMATE start renames them, so that no climate file stays without its catalogue
// line.
inline constexpr const char* kImportNoteFile = "IMPORT.JNL";

struct ImportNoteEntry {
    std::string work;  // the work file, complete on the disk
    std::string path;  // the file it becomes
};

// Flushes the directory ("CLIMATES/MONTHS/ACTUAL/", "" for the working one), so that the renames
// into it survive a power cut.
void SyncDirectory(const std::string& directory);

// Writes the note (the lock is held).
void WriteImportNote(const std::vector<ImportNoteEntry>& entries);

// Finishes an import stopped while it put its files in place: every work file of the note that is
// still there is renamed into place, in the note's order (the climate files before their
// catalogues), and the note is removed. Returns the number of files renamed; 0 without a note.
// FatalError naming the note when it cannot be read or a rename fails (the note then stays).
std::size_t FinishStoppedImport();

}  // namespace tav
