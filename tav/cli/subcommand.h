// What every subcommand of the command line shares: option parsing with its exit statuses, the
// form of error lines, and the reading of a climate kind.
#pragma once

#include <functional>
#include <string>

#include "batch/climate_file_kind.h"
#include "batch/names.h"
#include "batch/usage_error.h"

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace tav {
struct FatalError;
}

namespace tav::cli {

// The exit statuses, usage error and error lines of every command.
using batch::BaseName;
using batch::kExitFailed;
using batch::kExitOk;
using batch::kExitUsage;
using batch::PrintError;
using batch::UsageError;

// Parses the subcommand's arguments (argv[0] is the subcommand's name) and runs `body`. --help
// prints the help to stdout (exit 0); a usage error prints one line and a pointer to --help on
// stderr (exit 2); a FatalError prints `tav: reason` (exit 1).
int RunSubcommand(CLI::App& app, int argc, char** argv, const std::function<int()>& body);

// The check of an option that names a file: an empty text names none, and is a usage error
// (`-o ''` would otherwise write to standard output).
CLI::Validator NamesAFile();

// Writes a help text to stdout: kExitOk, or kExitFailed with `tav: cannot write to standard
// output: reason` when it cannot be written whole (a full device, a closed stream).
int PrintHelp(const std::string& text);

// The error line of a file that could not be read or used: `FILE:LINE: reason`, `FILE: reason`
// without a line, or the message alone when no file is to blame.
std::string ErrorText(const FatalError& e);

// The climate kind (1 to 6) from a --kind value: the number, or the extension with or without
// its point ("CML", ".cml"). Throws UsageError for anything else.
int ParseKind(const std::string& text);
// The climate file's own kind and its check against the kind asked (batch/climate_file_kind.h).
using batch::ClimateKindOfFile;
using batch::KindOfHeader;
using batch::KindWords;

// Replaces this process by tav-map of this program's folder, with the `argc` arguments of
// `argv`. Returns only when that fails: the status to exit with, after an error line.
int ExecTavMap(int argc, char** argv);

}  // namespace tav::cli
