// How a command of the command line ends: its exit statuses, the usage error (a command line that
// cannot be carried out as given) and the form of its error lines.
#pragma once

#include <stdexcept>
#include <string>

namespace tav::batch {

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a run or a file failed (the rest was still done)
inline constexpr int kExitUsage = 2;

// A command line that cannot be carried out as given: the command prints it with a pointer to its
// help and exits with kExitUsage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes `tav: message` and a line end to stderr.
void PrintError(const std::string& message);

}  // namespace tav::batch
