/*
 * Splits and checks file names purely as text, without looking at the disk.
 */
#include "batch/names.h"

#include <string_view>

namespace tav::batch {

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name) {
    if (name == "." || name == "..") return name;
    const auto dot = name.rfind('.');
    // Only the last extension goes: "A.B.C" gives "A.B".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsPlainName(const std::string& name) {
    // The explicit length 2 keeps the NUL in the searched set.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

}  // namespace tav::batch
