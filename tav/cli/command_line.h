// The command line of tav beside its console: `tav predict`, `tav batch`, `tav merge`,
// `tav check` and `tav map`.
#pragma once

namespace tav::cli {

// True when the first argument names a subcommand (or asks for the help of the command line).
bool IsCommandLine(int argc, char** argv);

// Runs the subcommand that argv[1] names; returns the exit status.
int RunCommandLine(int argc, char** argv);

}  // namespace tav::cli
