/*
 * Repeats a prompt at a fixed place until ParseEntry accepts the text, using the row below for the
 * refusal.
 */
#include "climate/row_entry.h"

#include "common/number_format.h"

namespace tav {

double InputNumberOnRow(Console& screen, int row, int col, const std::string& prompt) {
    bool refused = false;
    for (;;) {
        screen.Locate(row, col);
        const std::string typed = screen.InputText(prompt);
        if (std::optional<double> v = ParseEntry(typed)) {
            if (refused) {
                // Callers take the row above the cursor as the last one used, so the cursor is
                // left just below the prompt.
                screen.BlankRow(row + 1);
                screen.Locate(row + 1, 1);
            }
            return *v;
        }
        screen.BlankRow(row);
        screen.BlankRow(row + 1);
        screen.Locate(row + 1, 1);
        screen.Print("Please type a number.");
        refused = true;
    }
}

}  // namespace tav
