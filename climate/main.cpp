#include "climate/climate_dialogue.h"
#include "common/program.h"

int main(int argc, char** argv) {
    return tav::runProgram({"climate", "builds climate files and enters them in their catalogues"},
                           argc, argv, tav::RunClimate);
}
