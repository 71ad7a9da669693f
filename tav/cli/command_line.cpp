/*
 * Decides whether the arguments belong to the command line or to the console, then hands them to
 * one subcommand. main asks IsCommandLine first and calls RunCommandLine only on a yes, so the
 * latter relies on argv[1] being there and being a name the former accepts. A new subcommand has
 * to be added to both.
 */
#include "tav/cli/command_line.h"

#include <cstdio>
#include <cstring>

#include "tav/cli/batch.h"
#include "tav/cli/check.h"
#include "tav/cli/merge.h"
#include "tav/cli/predict.h"
#include "tav/cli/subcommand.h"

namespace tav::cli {

namespace {

constexpr const char* kHelp =
    "tav - predicts plant performance at a site\n"
    "\n"
    "Usage: tav                       the console program, with a fresh context\n"
    "       tav --chain FILE          the console program, with the context in FILE\n"
    "       tav predict --plant FILE --soil FILE --climate FILE [options]\n"
    "                                 one prediction as a report, JSON or CSV\n"
    "       tav batch (--plants LIST --soils LIST --climates LIST | --run-list FILE --kind K)\n"
    "                 [options]       every run of a run list, as CSV, JSON lines or reports\n"
    "       tav merge PIECE... | DIR [-o FILE]\n"
    "                                 joins the pieces of a sharded batch\n"
    "       tav check [DIR]           lists what is wrong in a working directory's files\n"
    "       tav map ...               maps of a prediction over a grid (tav-map)\n"
    "       tav --version\n"
    "\n"
    "Each subcommand answers --help. The programs work in the current directory.\n";

}  // namespace

bool IsCommandLine(int argc, char** argv) {
    if (argc < 2) return false;
    // A dash option counts only when it stands alone: "tav --help" has argc 2 and gives true,
    // while "tav --help x" goes to the console.
    for (const char* name : {"predict", "batch", "merge", "check", "map", "--help", "-h"})
        if (std::strcmp(argv[1], name) == 0) return argc == 2 || argv[1][0] != '-';
    return false;
}

int RunCommandLine(int argc, char** argv) {
    const char* command = argv[1];
    if (command[0] == '-') return PrintHelp(kHelp);
    if (std::strcmp(command, "predict") == 0) return RunPredict(argc - 1, argv + 1);
    if (std::strcmp(command, "batch") == 0) return RunBatch(argc - 1, argv + 1);
    if (std::strcmp(command, "merge") == 0) return RunMerge(argc - 1, argv + 1);
    if (std::strcmp(command, "check") == 0) return RunCheck(argc - 1, argv + 1);
    // Only "map" is left here. ExecTavMap supplies its own argv[0], so "tav" and "map" are both
    // dropped: "tav map a b" passes 2 arguments.
    return ExecTavMap(argc - 2, argv + 2);
}

}  // namespace tav::cli
