// Catalogue files: one line per data file, its name in columns 1-12 and its description from
// column 17. How a line is read and how an entry is written (the numbered listing from which the
// user picks a line is program/catalogue_chooser.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tav {

// The file name of a Catalogue line: its first 12 characters without trailing blanks.
std::string CatalogueFileName(const std::string& line);
// The first 12 characters of a Catalogue line as they stand (trailing blanks kept).
std::string CatalogueNameField(const std::string& line);
// The work file of a Catalogue: its path with ".TMP" in place of its extension.
std::string CatalogueWorkFile(const std::string& cataloguePath);

// Enters a data file in a Catalogue, keeping the lines in ascending order. The new Catalogue is
// written to a work file (".TMP") beside it and renamed over the old one in one step, so a failure
// never loses the Catalogue. A missing Catalogue is created. Done under the FileLock.
// The Catalogue's new content with the entry added (the Catalogue as it is read now).
std::string CatalogueWithEntry(const std::string& cataloguePath, const std::string& fileName,
                               const std::string& description);
void AddCatalogueEntry(const std::string& cataloguePath, const std::string& fileName,
                       const std::string& description);

// The catalogue with the entries of new files (stored name, site name) as CLIMATE enters them:
// each line goes before the first line that sorts after its file name, or at the end. An old line
// for one of the names (a file replaced, or a stale line of a file deleted by hand) is dropped, so
// the catalogue lists every file once.
std::vector<std::string> CatalogueWithEntries(
    std::vector<std::string> lines,
    const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace tav
