#include "batch/usage_error.h"

#include <cstdio>

namespace tav::batch {

void PrintError(const std::string& message) {
    const std::string line = "tav: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace tav::batch
