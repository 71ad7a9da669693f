#include "common/errors.h"
#include "common/program.h"

int main(int argc, char** argv) {
    return tav::runProgram({"phasetav", "PHASETAV (being built)"}, argc, argv,
                           [](tav::Console& screen, tav::ChainContext&) {
                               screen.clear();
                               screen.locate(10, 10);
                               screen.print("This is PHASETAV. It is not ready yet.");
                               screen.pause(2);
                               throw tav::ChainTo{"TORVADEX"};
                           });
}
