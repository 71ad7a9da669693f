#include "common/version.h"

#include <string_view>

#include "tav_build_commit.h"

namespace tav {

// The package version comes from the build (project VERSION); the programs' own constant must
// name the same release.
static_assert(std::string_view(TAV_PROJECT_VERSION) == std::string_view(kSuiteVersion),
              "project VERSION in CMakeLists.txt and kSuiteVersion differ");

const char* BuildCommit() {
    return TAV_BUILD_COMMIT;
}

std::string VersionLine(const char* command) {
    return std::string(command) + " " + kSuiteVersion + " (commit " + BuildCommit() + ")";
}

}  // namespace tav
