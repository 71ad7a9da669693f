/*
 * Draws the four closing options and repeats them until an answer is accepted; option 1 returns to
 * the caller, while the others leave by throwing ChainTo or ProgramExit.
 */
#include "phasetav/closing_menu.h"

#include "common/errors.h"

namespace tav {

void ClosingMenu(Console& screen, ChainContext& ctx) {
    bool first = true;
    for (;;) {
        if (first) {
            screen.Locate(6, 20);
            screen.Print("Current options are:");
        }
        static const char* const kOptions[4] = {"1. Another PHASETAV run", "2. Return to Main Menu",
                                                kThirdOption, "4. Return to DOS"};
        for (int i = 0; i < 4; ++i) {
            screen.Locate(8 + 2 * i, 23);
            screen.Print(kOptions[i]);
        }
        screen.Locate(17, 20);
        const int answer = MenuNumber(screen.InputNumber("Enter no.:    "));
        // Cleared before the switch so that it also holds on the paths that throw; RunPhasetav
        // takes a 1 here as a report still to be printed.
        ctx.phaseReturn = 0;
        switch (answer) {
            case 1:
                ctx = ChainContext{};
                return;
            case 2:
                throw ChainTo{"TORVADEX"};
            case 4:
                throw ProgramExit{0};
            case 0:
            case 3:
                screen.Clear();
                screen.Locate(20, 1);
                throw ProgramExit{0};
            default:
                screen.Clear();
                // After a wrong answer only the options are drawn again, without the heading.
                first = false;
                break;
        }
    }
}

}  // namespace tav
