#include <cstdio>
#include <string>

#include "climate/climate_dialogue.h"
#include "climate/table_command.h"
#include "program/program.h"

int main(int argc, char** argv) {
    // "climate import ..." and "climate export ..." are the table commands; anything else is the
    // console program.
    if (tav::IsTableCommand(argc, argv)) return tav::RunTableCommand(argc, argv);
    const int status =
        tav::RunProgram({"climate", "builds climate files and enters them in their catalogues"},
                        argc, argv, tav::RunClimate);
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
        std::printf("%s", tav::TableCommandsHelp());
    return status;
}
