/*
 * Draws the menu, reads a number and acts on it by throwing, since the loop has no return or
 * break. A number outside 1 to 5 clears the screen and asks again.
 */
#include "torvadex/main_menu.h"

#include "common/errors.h"

namespace tav {

void RunMainMenu(Console& screen, ChainContext& context) {
    // The order must match the numbers printed below: choice 2 takes kPrograms[1], MULTITAV.
    static const char* const kPrograms[] = {"TAV", "MULTITAV", "PHASETAV", "CLIMATE"};
    for (;;) {
        screen.clear();
        screen.locate(3, 20);
        screen.print("TORVADEX  -  predicting plant performance");
        screen.locate(6, 20);
        screen.print("The programs are:");
        screen.locate(8, 24);
        screen.print("(1) TAV       - one prediction at a time");
        screen.locate(10, 24);
        screen.print("(2) MULTITAV  - batches of plant, soil and climate files");
        screen.locate(12, 24);
        screen.print("(3) PHASETAV  - sequences of growth phases");
        screen.locate(14, 24);
        screen.print("(4) CLIMATE   - build a climate file");
        screen.locate(16, 24);
        screen.print("(5) Exit");
        screen.locate(18, 20);
        int x = menuNumber(screen.inputNumber("Enter no.:  "));
        if (x >= 1 && x <= 4) {
            // Every program starts with a fresh context from the main menu.
            context = ChainContext();
            // The context is replaced before the throw, so nothing set earlier reaches the chosen
            // program.
            throw ChainTo{kPrograms[x - 1], /*fresh=*/true};
        }
        if (x == 5) {
            screen.clear();
            throw ProgramExit{0};
        }
    }
}

}  // namespace tav
