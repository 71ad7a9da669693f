// Serves the fuzz bytes as a file in a private scratch directory, so that the readers run on them
// exactly as on a user's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tav::fuzz {

// The scratch directory of this fuzz process (created once; the process works inside it).
const std::string& ScratchDir();
// Writes the bytes to `relPath` below the scratch directory (directories created) and returns the
// relative path.
std::string Serve(const std::string& relPath, const uint8_t* data, std::size_t size);

}  // namespace tav::fuzz
