/*
 * Moves the process into a scratch directory of its own and writes input bytes there under
 * relative paths.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tav::fuzz {

const std::string& ScratchDir() {
    // The static initialiser runs once, so the directory is made and entered on the first call
    // only.
    static const std::string dir = [] {
        std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("tav-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        std::filesystem::current_path(p);
        return p.string();
    }();
    return dir;
}

std::string Serve(const std::string& relPath, const uint8_t* data, std::size_t size) {
    // Called for its effect: the relative paths below resolve against the directory it enters.
    ScratchDir();
    std::filesystem::path p(relPath);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(relPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return relPath;
}

}  // namespace tav::fuzz
