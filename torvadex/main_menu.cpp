/*
 * Redraws a fixed menu in an endless loop that ends only by an exception, so RunMainMenu never
 * returns normally.
 */
#include "torvadex/main_menu.h"

#include "common/errors.h"

namespace tav {

void RunMainMenu(Console& screen, ChainContext& context) {
    // Order must match the printed numbers: choice 3 reads index 2, PHASETAV.
    static const char* const kPrograms[] = {"TAV", "MULTITAV", "PHASETAV", "CLIMATE"};
    for (;;) {
        screen.Clear();
        screen.Locate(3, 20);
        screen.Print("TORVADEX  -  predicting plant performance");
        screen.Locate(6, 20);
        screen.Print("The programs are:");
        screen.Locate(8, 24);
        screen.Print("(1) TAV       - one prediction at a time");
        screen.Locate(10, 24);
        screen.Print("(2) MULTITAV  - batches of plant, soil and climate files");
        screen.Locate(12, 24);
        screen.Print("(3) PHASETAV  - sequences of growth phases");
        screen.Locate(14, 24);
        screen.Print("(4) CLIMATE   - build a climate file");
        screen.Locate(16, 24);
        screen.Print("(5) Exit");
        screen.Locate(18, 20);
        int x = MenuNumber(screen.InputNumber("Enter no.:  "));
        // This range check keeps the index x - 1 within 0 to 3.
        if (x >= 1 && x <= 4) {
            // Every program starts with a fresh context from the main menu.
            context = ChainContext();
            throw ChainTo{kPrograms[x - 1], /*fresh=*/true};
        }
        // Any number outside 1 to 5, such as 0 or 7, throws nothing here, and the loop redraws the
        // menu.
        if (x == 5) {
            screen.Clear();
            throw ProgramExit{0};
        }
    }
}

}  // namespace tav
