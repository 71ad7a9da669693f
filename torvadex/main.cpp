/*
 * Passes RunMainMenu to RunProgram and returns its result as exit status.
 */
#include "program/program.h"
#include "torvadex/main_menu.h"

int main(int argc, char** argv) {
    return tav::RunProgram({"torvadex", "main menu of the plant performance suite"}, argc, argv,
                           tav::RunMainMenu);
}
