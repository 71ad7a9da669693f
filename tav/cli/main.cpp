#include "program/program.h"
#include "tav/cli/command_line.h"
#include "tav/console/startup.h"

int main(int argc, char** argv) {
    // A subcommand as the first argument runs the command line; otherwise the console program.
    if (tav::cli::IsCommandLine(argc, argv)) return tav::cli::RunCommandLine(argc, argv);
    return tav::RunProgram({"tav", "predicts plant performance at a site"}, argc, argv,
                           tav::RunTav);
}
