/*
 * Passes the command line and RunTav to the shared program wrapper.
 */
#include "common/program.h"
#include "tav/shell/startup.h"

int main(int argc, char** argv) {
    return tav::runProgram({"tav", "predicts plant performance at a site"}, argc, argv,
                           tav::RunTav);
}
