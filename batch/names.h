// Names of files as the batch parts use them.
#pragma once

#include <string>

namespace tav::batch {

// The last component of a path ("SOILS/SAND.SOL" gives "SAND.SOL"; "DIR/" gives "").
std::string BaseName(const std::string& path);
// A file name without its last extension ("MAIZE.PLT" gives "MAIZE"); a name that starts with
// its only point (".PLT"), "." and ".." are kept whole.
std::string WithoutExtension(const std::string& name);

// True for a name that stays within its folder: not empty, no '/', not "." or "..", no NUL
// (which would cut the name short). Names read back from a piece's sidecar name the merged
// files, so they are checked before they are used.
bool IsPlainName(const std::string& name);

}  // namespace tav::batch
