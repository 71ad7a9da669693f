/*
 * Hands the command line to RunProgram with RunMultitav as the program body.
 */
#include "multitav/multitav.h"
#include "program/program.h"

int main(int argc, char** argv) {
    return tav::RunProgram(
        {"multitav", "batch front end: predictions for every combination of chosen files"}, argc,
        argv, tav::RunMultitav);
}
