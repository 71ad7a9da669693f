#include "program/catalogue_chooser.h"

#include "common/files.h"
#include "common/number_format.h"
#include "formats/catalogue_file.h"

namespace tav {

namespace {

const char* kPagePrompt = "      Enter no. (0 = next scroll, 999 = quit):   ";

const char* endPrompt(ChooserFlavour f) {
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

std::string chosenLine(const std::string& path, int x) {
    LineFile again(path);
    std::string line;
    for (int i = 0; i < x; ++i) line = again.readLine();
    return line;
}

}  // namespace

std::optional<std::string> ChooseFromCatalogue(Console& screen, const std::string& path,
                                               ChooserFlavour flavour) {
    LineFile cat(path);
    int L = 0, k = 0;
    screen.endLine();
    for (;;) {
        if (!cat.atEnd()) {
            const std::string& line = cat.readLine();
            ++L;
            ++k;
            screen.print("      ").integer(L);
            screen.tab(12).print(midText(line, 16));
            screen.tab(60).print(catalogueNameField(line)).endLine();
            if (k < 20) continue;
            if (flavour != ChooserFlavour::Tav || !cat.atEnd()) {
                // A full page: the page prompt.
                screen.endLine();
                for (;;) {
                    int x = menuNumber(screen.inputNumber(kPagePrompt));
                    if (x == 0) {
                        k = 0;
                        screen.clear();
                        break;
                    }
                    if (x == 999) {
                        screen.clear();
                        return std::nullopt;
                    }
                    if (x >= L - k && x <= L) return chosenLine(path, x);
                    screen.endLine();
                }
                continue;
            }
        }
        // End of the list.
        screen.endLine();
        screen.endLine();
        for (;;) {
            int x = menuNumber(screen.inputNumber(endPrompt(flavour)));
            if (x == 0 || x == 999) {
                screen.clear();
                return std::nullopt;
            }
            if (x >= L - k && x <= L) return chosenLine(path, x);
        }
    }
}

}  // namespace tav
