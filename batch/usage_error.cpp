#include "batch/usage_error.h"

#include <cstdio>

#include "common/shown_text.h"

namespace tav::batch {

void PrintError(const std::string& message) {
    // Names from files and run lists may hold control characters: shown as '?', as the console
    // shows them.
    const std::string line = ShownText("tav: " + message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace tav::batch
