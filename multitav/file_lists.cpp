/*
 * Builds a list of file names by showing the chooser once per pick, with a yes-or-no question
 * between picks. The step constants hold the wording and screen positions, so ChooseFileList
 * itself is the same for plants, soils and climates. Picks stay in the order made, and a repeated
 * pick is added again.
 */
#include "multitav/file_lists.h"

#include "formats/catalogue_file.h"
#include "program/catalogue_chooser.h"

namespace tav {

const FileListStep kPlantFilesStep = {" Now listing the plant files available:  ",
                                      "      Any more plant files wanted (1,0)?  ", 0, 0};
const FileListStep kSoilFilesStep = {
    " Now listing the soil files available: ", "      Any more soil files wanted (1,0)?  ", 10, 6};
const FileListStep kClimateFilesStep = {" Now listing the climate files available:  ",
                                        "      Any more climate files wanted (1,0)?   ", 10, 10};

bool ChooseFileList(Console& screen, const std::string& cataloguePath, const FileListStep& step,
                    std::vector<std::string>& names) {
    names.clear();
    for (;;) {
        screen.Clear();
        screen.EndLine();
        screen.Print(step.heading).EndLine();
        screen.EndLine();
        std::optional<std::string> line =
            ChooseFromCatalogue(screen, cataloguePath, ChooserFlavour::Multitav);
        // Names picked so far stay in the list, so the caller must go by the return value.
        if (!line) return false;
        names.push_back(CatalogueNameField(*line));

        screen.EndLine();
        int x = MenuNumber(screen.InputNumber(step.question));
        // A wrong answer repeats only the question, so the name just picked is kept.
        while (x != 0 && x != 1) {
            if (step.retryRow > 0) {
                screen.Clear();
                screen.Locate(step.retryRow, step.retryCol);
            }
            screen.EndLine();
            x = MenuNumber(screen.InputNumber(step.question));
        }
        if (x == 0) return true;
    }
}

}  // namespace tav
