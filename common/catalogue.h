// Catalogue files (one line per data file: name in columns 1-12, description from column 17) and
// the numbered, paged listing from which the user picks a data file.
#pragma once

#include <optional>
#include <string>

#include "common/console.h"

namespace tav {

// The three programs' ways of listing a Catalogue.
enum class ChooserFlavour { Tav, Phasetav, Multitav };

// Lists the Catalogue page by page (20 lines a page) below the caller's heading and returns the
// chosen line, or nullopt when the user quits. A missing Catalogue is a FatalError.
std::optional<std::string> ChooseFromCatalogue(Console& screen, const std::string& cataloguePath,
                                               ChooserFlavour flavour);

// The file name of a Catalogue line: its first 12 characters without trailing blanks.
std::string catalogueFileName(const std::string& line);
// The first 12 characters of a Catalogue line as they stand (trailing blanks kept).
std::string catalogueNameField(const std::string& line);
// The work file of a Catalogue: its path with ".TMP" in place of its extension.
std::string catalogueWorkFile(const std::string& cataloguePath);

// Enters a data file in a Catalogue, keeping the lines in ascending order. The new Catalogue is
// written to a work file (".TMP") beside it and renamed over the old one in one step, so a failure
// never loses the Catalogue. A missing Catalogue is created. Done under the FileLock.
// The Catalogue's new content with the entry added (the Catalogue as it is read now).
std::string catalogueWithEntry(const std::string& cataloguePath, const std::string& fileName,
                               const std::string& description);
void AddCatalogueEntry(const std::string& cataloguePath, const std::string& fileName,
                       const std::string& description);

}  // namespace tav
