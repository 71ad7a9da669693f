#include "common/errors.h"
#include "common/program.h"

int main(int argc, char** argv) {
    return tav::runProgram({"tav", "TAV (being built)"}, argc, argv,
                           [](tav::Console& screen, tav::ChainContext&) {
                               screen.clear();
                               screen.locate(10, 14);
                               screen.print("This is TAV for predicting plant performance ");
                               screen.pause(2);
                               throw tav::ChainTo{"TORVADEX"};
                           });
}
