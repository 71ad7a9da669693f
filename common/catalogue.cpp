/*
 * Lists a catalogue for the user to pick from and adds entries to it. ChooseFromCatalogue reads
 * the file once from top to bottom, numbers the lines as it prints them, and keeps none of them;
 * the line of the accepted number is fetched by chosenLine from a second opening. Adding an entry
 * builds the whole new content in memory first, then replaces the file under the lock.
 */
#include "common/catalogue.h"

#include <filesystem>
#include <vector>

#include "common/errors.h"
#include "common/file_lock.h"
#include "common/files.h"
#include "common/number_format.h"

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

// Counts x lines from the top, so x must be at least 1; the callers have dealt with 0 before they
// come here.
std::string chosenLine(const std::string& path, int x) {
    LineFile again(path);
    std::string line;
    for (int i = 0; i < x; ++i) line = again.readLine();
    return line;
}

}  // namespace

std::string catalogueNameField(const std::string& line) {
    return line.substr(0, 12);
}

std::string catalogueFileName(const std::string& line) {
    return trimRight(catalogueNameField(line));
}

std::optional<std::string> ChooseFromCatalogue(Console& screen, const std::string& path,
                                               ChooserFlavour flavour) {
    LineFile cat(path);
    // L counts the lines listed since the start and is the number shown beside each; k counts
    // those on the current page and goes back to 0 when the next page begins.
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
            // With Tav, a full page that is also the last skips the page prompt and goes straight
            // to the end prompt. The other flavours show the page prompt first and reach the end
            // prompt after a 0.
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
            // No page follows, so 0 leaves the list just as 999 does.
            if (x == 0 || x == 999) {
                screen.clear();
                return std::nullopt;
            }
            if (x >= L - k && x <= L) return chosenLine(path, x);
        }
    }
}

std::string catalogueWorkFile(const std::string& path) {
    std::string work = path;
    auto dot = work.find_last_of('.');
    auto slash = work.find_last_of('/');
    // A dot counts as the start of an extension only after the last slash: SOILS/SOILS.NAM gives
    // SOILS/SOILS.TMP, while a.b/LIST keeps its directory and gives a.b/LIST.TMP.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) work.erase(dot);
    return work + ".TMP";
}

std::string catalogueWithEntry(const std::string& path, const std::string& fileName,
                               const std::string& description) {
    std::string newLine = fileName;
    // Padding to 16 characters puts the description in column 17; a longer name is not cut and
    // pushes the description to the right.
    if (newLine.size() < 16) newLine.resize(16, ' ');
    newLine += description;

    std::vector<std::string> lines;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and is not taken for a missing catalogue.
    std::error_code ec;
    // Anything of the catalogue's name is read (a directory or a FIFO there is an error report).
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        lines = readAllLines(path);
    std::string content;
    bool written = false;
    for (const std::string& old : lines) {
        // The whole old line is compared with the bare name. An old line with the same name and a
        // description is longer and so compares greater: the new line goes in above it and the old
        // one stays.
        if (!written && old.compare(fileName) > 0) {
            content += newLine + "\r\n";
            written = true;
        }
        content += old + "\r\n";
    }
    if (!written) content += newLine + "\r\n";
    return content;
}

void AddCatalogueEntry(const std::string& path, const std::string& fileName,
                       const std::string& description) {
    // Read, add and write back under the lock, so two programs adding a line at the same time
    // both keep theirs.
    FileLock lock;
    writeFileAtomically(path, catalogueWithEntry(path, fileName, description),
                        catalogueWorkFile(path));
}

}  // namespace tav
