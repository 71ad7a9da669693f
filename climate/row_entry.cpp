/*
 * Asks for a number on one fixed row until parseEntry accepts the text, keeping the refusal
 * message on the row below.
 */
#include "climate/row_entry.h"

#include "common/number_format.h"

namespace tav {

double inputNumberOnRow(Console& screen, int row, int col, const std::string& prompt) {
    bool refused = false;
    for (;;) {
        screen.locate(row, col);
        const std::string typed = screen.inputText(prompt);
        if (std::optional<double> v = parseEntry(typed)) {
            // Leaves the cursor just below the prompt, so callers that take `screen.row() - 1` as
            // the last used row get the prompt's own row.
            if (refused) {
                screen.blankRow(row + 1);
                screen.locate(row + 1, 1);
            }
            return *v;
        }
        screen.blankRow(row);
        screen.blankRow(row + 1);
        screen.locate(row + 1, 1);
        screen.print("Please type a number.");
        refused = true;
    }
}

}  // namespace tav
