/*
 * Lists a Catalogue file in pages of 20 numbered lines and turns the number typed by the user into
 * the full line of the file. L counts the lines listed so far and runs on across pages, while k
 * counts those of the current page and restarts at 0. The flavour alters the closing prompt and
 * what happens when the list ends on a full page.
 */
#include "program/catalogue_chooser.h"

#include "common/files.h"
#include "common/number_format.h"
#include "formats/catalogue_file.h"

namespace tav {

namespace {

const char* kPagePrompt = "      Enter no. (0 = next scroll, 999 = quit):   ";

const char* EndPrompt(ChooserFlavour f) {
    switch (f) {
        case ChooserFlavour::Tav:
            return "      Enter no. (no more files ..., 999 = quit):   ";
        case ChooserFlavour::Phasetav:
            return "      Enter no. (0 = next screen, 999 = quit):   ";
        case ChooserFlavour::Multitav:
            break;
    }
    return kPagePrompt;
}

// Opens the file a second time because the listing keeps no lines. Numbers start at 1, and the
// line comes back whole, not just the parts shown on screen.
std::string ChosenLine(const std::string& path, int x) {
    LineFile again(path);
    std::string line;
    for (int i = 0; i < x; ++i) line = again.ReadLine();
    return line;
}

}  // namespace

std::optional<std::string> ChooseFromCatalogue(Console& screen, const std::string& path,
                                               ChooserFlavour flavour) {
    LineFile cat(path);
    int L = 0, k = 0;
    screen.EndLine();
    for (;;) {
        if (!cat.AtEnd()) {
            const std::string& line = cat.ReadLine();
            ++L;
            ++k;
            screen.Print("      ").Integer(L);
            screen.Tab(12).Print(MidText(line, 16));
            screen.Tab(60).Print(CatalogueNameField(line)).EndLine();
            if (k < 20) continue;
            // With exactly 20 lines left, Tav goes straight to the end prompt; the other flavours
            // show the page prompt first and reach the end prompt after a 0.
            if (flavour != ChooserFlavour::Tav || !cat.AtEnd()) {
                // A full page: the page prompt.
                screen.EndLine();
                for (;;) {
                    int x = MenuNumber(screen.InputNumber(kPagePrompt));
                    if (x == 0) {
                        k = 0;
                        screen.Clear();
                        break;
                    }
                    if (x == 999) {
                        screen.Clear();
                        return std::nullopt;
                    }
                    if (x >= L - k && x <= L) return ChosenLine(path, x);
                    screen.EndLine();
                }
                continue;
            }
        }
        // End of the list.
        screen.EndLine();
        screen.EndLine();
        for (;;) {
            int x = MenuNumber(screen.InputNumber(EndPrompt(flavour)));
            // No page follows, so 0 quits just as 999 does. In an empty Catalogue these are the
            // only answers that leave the loop.
            if (x == 0 || x == 999) {
                screen.Clear();
                return std::nullopt;
            }
            if (x >= L - k && x <= L) return ChosenLine(path, x);
        }
    }
}

}  // namespace tav
