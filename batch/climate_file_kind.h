#pragma once

#include <string>

// The kind of a climate file as the file itself names it, and the check of that kind against the
// kind a run is asked to use; shared by the command line and the Python module.
namespace tav::batch {

// The kind that a climate file's first line names (`***CLIMATE FILE*** - NAME  -  (MONTHS -
// ACTUAL)`), or 0 when the file is not a regular file, cannot be read or its first line names no
// kind.
int KindOfHeader(const std::string& path);
// "monthly actual" ... "weekly average"; "" for a number that is not a kind.
std::string KindWords(int kind);
// The kind a climate file is run with: `asked` (from --kind or a run list's kind, 0 for none),
// checked against the kinds the file names itself (its extension and its first line). A file
// that names another kind than the one asked, or whose extension and first line disagree, is a
// FatalError naming the file and both kinds: a file read as another kind gives seasons that mean
// nothing. With nothing asked, the file's own kind; a file that names none is a UsageError.
int ClimateKindOfFile(const std::string& path, int asked);
// The same with the kind the file's first line names known (KindOfHeader of `path`), for a file
// read once and run many times.
int ClimateKindOfFile(const std::string& path, int asked, int byHeader);

}  // namespace tav::batch
