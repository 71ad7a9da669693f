/*
 * Starts PHASETAV by passing RunPhasetav, its name and its description to RunProgram.
 */
#include "phasetav/phasetav_program.h"
#include "program/program.h"

int main(int argc, char** argv) {
    return tav::RunProgram({"phasetav", "phase sequences: a plant's growth phases end to end"},
                           argc, argv, tav::RunPhasetav);
}
