// What `--version` says: the suite's version and the commit the programs were built from.
#pragma once

#include <string>

namespace tav {

// The release of the suite, as `--version` and the maps' provenance name it.
inline constexpr const char* kSuiteVersion = "1.0.0";

// The commit of the source tree at build time: an abbreviated hash, with "-dirty" when tracked
// files had changes; "unknown" for a build from sources without git history.
const char* BuildCommit();

// The line `--version` prints, without its line end: "tav 1.0.0 (commit 4524802abc12)".
std::string VersionLine(const char* command);

}  // namespace tav
