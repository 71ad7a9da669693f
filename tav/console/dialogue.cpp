#include "tav/console/dialogue.h"

#include <optional>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "formats/catalogue_file.h"
#include "program/catalogue_chooser.h"
#include "tav/console/report_file_name.h"
#include "tav/console/report_notice.h"
#include "tav/console/run_prediction.h"
#include "tav/console/user_name.h"

namespace tav {

namespace {

// The screens of the dialogue, as the user moves between them.
enum class Step { Current, PlantMenu, SoilListing, ClimateMenu, NamePrompt, Options };

void titleScreen(Console& screen) {
    screen.clear();
    screen.locateRow(2);
    screen.endLine();
    screen.locate(10, 14);
    screen.print("This is TAV for predicting plant performance ").endLine();
    screen.endLine();
    screen.pause(2);
}

void outputDestination(TavState& st) {
    Console& screen = st.screen;
    int answer = 0;
    do {
        screen.clear();
        screen.locate(6, 24);
        screen.print("Do you want the output to go to:");
        screen.locate(8, 28);
        screen.print("(1)  Printer ?");
        screen.locate(10, 28);
        screen.print("(2)  File ?");
        screen.locate(13, 24);
        answer = menuNumber(screen.inputNumber("Enter a number:   "));
    } while (answer != 1 && answer != 2);

    if (answer == 2) {
        AskReportFileName(st);
        return;
    }
    // The answer decides, whatever the context handed over said.
    st.context.outputToFile = " ";
    st.context.reportFile = "TAV.OUT";
    screen.clear();
    screen.locate(10, 1);
    screen.print("     Please set printer at TOP of page with CONDENSED print.");
    screen.locate(12, 15);
    screen.enterPause("Press ENTER when ready    ");
}

// D.1: the current files once a run has been made, then the step the dialogue stands at.
Step currentFiles(TavState& st) {
    Console& screen = st.screen;
    screen.clear();
    if (!st.reportNotice.empty()) {
        // On row 1, which the options screen leaves free.
        screen.locate(1, 22);
        screen.print(RunNotice(st.reportNotice, kScreenColumns - 21));
        st.reportNotice.clear();
    }
    if (st.setupStage == 5) {
        screen.locate(2, 22);
        screen.print("Current PLANT file is:   " + st.plantName);
        screen.locate(3, 22);
        screen.print("Current SOIL file is:    " + st.soilName);
        screen.locate(4, 22);
        screen.print("Current CLIMATE file is: " + st.climateName).endLine();
        screen.endLine();
    }
    switch (st.setupStage) {
        case 1:
            return Step::PlantMenu;
        case 2:
            return Step::SoilListing;
        case 3:
            return Step::ClimateMenu;
        case 4:
            return Step::NamePrompt;
        default:
            return Step::Options;
    }
}

// D.6: the listing. The chosen file's name, or nothing when the user quits (the screen is then
// cleared for the options menu).
std::optional<std::string> listFiles(TavState& st) {
    std::optional<std::string> line =
        ChooseFromCatalogue(st.screen, st.cataloguePath, ChooserFlavour::Tav);
    if (!line) {
        st.screen.clear();
        return std::nullopt;
    }
    return catalogueFileName(*line);
}

// Where the dialogue goes once a file has been chosen. During the first pass it asks for the
// first kind of file still missing (a listing quitted earlier leaves a gap that options 1 to 3
// may fill in any order), and the name prompt and the first run come only when all three are
// there.
Step afterChoice(TavState& st) {
    if (st.setupStage == 5) return Step::Current;
    if (st.plantName.empty()) {
        st.setupStage = 1;
        return Step::PlantMenu;
    }
    if (st.soilName.empty()) {
        st.setupStage = 2;
        return Step::SoilListing;
    }
    if (st.climateName.empty()) {
        st.setupStage = 3;
        return Step::ClimateMenu;
    }
    st.setupStage = 4;
    return Step::NamePrompt;
}

// The plant type menu. The plant directory changes only with a plant file of the new type: a
// quitted listing leaves the current plant file and its directory as they were.
Step plantMenu(TavState& st) {
    Console& screen = st.screen;
    st.listingKind = 1;
    int answer = 0;
    do {
        screen.clear();
        screen.locate(6, 24);
        screen.print("Type of plant file wanted:");
        screen.locate(8, 28);
        screen.print("(1) General");
        screen.locate(10, 28);
        screen.print("(2) Phasic");
        screen.locate(12, 24);
        answer = menuNumber(screen.inputNumber("Enter no.:    "));
    } while (answer < 1 || answer > 2);
    st.cataloguePath = answer == 1 ? kGeneralPlantCatalogue : kPhasicPlantCatalogue;
    screen.clear();
    screen.print(" Now listing the PLANT files accessible:").endLine();
    std::optional<std::string> name = listFiles(st);
    if (!name) return Step::Options;
    st.context.plantDirectory = answer == 1 ? kGeneralPlantDirectory : kPhasicPlantDirectory;
    st.plantName = *name;
    return afterChoice(st);
}

Step soilListing(TavState& st) {
    st.listingKind = 2;
    st.screen.clear();
    st.screen.print(" Now listing the SOIL files accessible:").endLine();
    st.cataloguePath = kSoilCatalogue;
    std::optional<std::string> name = listFiles(st);
    if (!name) return Step::Options;
    st.soilName = *name;
    return afterChoice(st);
}

// The climate type menu. The climate slots of the context change only with a climate file of the
// new kind: a quitted listing leaves the current climate file and its kind as they were.
Step climateMenu(TavState& st) {
    Console& screen = st.screen;
    st.listingKind = 3;
    int answer = 0;
    do {
        screen.clear();
        screen.locate(6, 15);
        screen.print("Type of climate file wanted:");
        screen.locate(8, 20);
        screen.print("1.  Monthly - actual");
        screen.locate(10, 20);
        screen.print("2.     ,    - average");
        screen.locate(12, 20);
        screen.print("3.  Tendays - actual");
        screen.locate(14, 20);
        screen.print("4.     '    - average");
        screen.locate(16, 20);
        screen.print("5.  Weekly  - actual");
        screen.locate(18, 20);
        screen.print("6.     '    - average");
        screen.locate(20, 15);
        answer = menuNumber(screen.inputNumber("Enter no.:   "));
    } while (answer < 1 || answer > 6);
    const ClimateKindInfo& kind = *climateKindInfo(answer);
    screen.clear();
    screen.print(" Now listing the CLIMATE files accessible:").endLine();
    st.cataloguePath = climateCataloguePath(kind);
    std::optional<std::string> name = listFiles(st);
    if (!name) return Step::Options;
    setClimateSlots(st.context, kind, "");
    st.climateName = *name;
    return afterChoice(st);
}

Step namePrompt(TavState& st) {
    Console& screen = st.screen;
    screen.clear();
    screen.locate(11, 1);
    screen.print("      Your name will appear on the print-out if you like.");
    screen.locate(14, 1);
    st.userName = InputUserName(screen, "      Enter your name or just ENTER:   ");
    screen.clear();
    screen.locateRow(6);
    RunPrediction(st);
    return Step::Current;
}

void showOptions(Console& screen) {
    screen.locate(6, 1);
    screen.print("   The options now are :");
    screen.locate(8, 22);
    screen.print("1. Choose another PLANT file");
    screen.locate(9, 22);
    screen.print("2. Choose another SOIL file");
    screen.locate(10, 22);
    screen.print("3. Choose another CLIMATE file");
    screen.locate(12, 22);
    screen.print("4. Run TAV now");
    screen.locate(14, 22);
    screen.print("5. Exit to Torvadex");
    screen.locate(15, 22);
    screen.print("6.   '   ' DOS");
    screen.locate(18, 22);
}

Step options(TavState& st) {
    Console& screen = st.screen;
    for (;;) {
        showOptions(screen);
        const int answer =
            menuNumber(screen.inputNumber("Enter option number (Option 5 may act slowly):  "));
        switch (answer) {
            case 1:
                st.plantChanged = 1;
                return Step::PlantMenu;
            case 2:
                st.soilChanged = 1;
                return Step::SoilListing;
            case 3:
                st.climateChanged = 1;
                return Step::ClimateMenu;
            case 5:
                throw ChainTo{"TORVADEX"};
            case 6:
                throw ProgramExit{0};
            case 4:
                break;
            default:
                screen.clear();
                continue;
        }
        // Option 4: run with a report mode that prints only what changed. A run needs all three
        // files: before they are chosen the menu says so instead of failing on a missing file.
        if (st.plantName.empty() || st.soilName.empty() || st.climateName.empty()) {
            screen.clear();
            screen.locate(10, 6);
            screen.print("Choose a PLANT, a SOIL and a CLIMATE file first!");
            screen.pause(2);
            screen.blankRow(10);  // the menu is drawn over it: nothing of the notice may stay
            continue;
        }
        screen.endLine();
        if (st.toFile()) AskReportFileName(st);
        if (st.plantChanged == 1)
            st.context.reportMode = "FULL";
        else if (st.soilChanged == 1)
            st.context.reportMode = "SOIL";
        else if (st.climateChanged == 1)
            st.context.reportMode = "CLIMATE";
        else {
            screen.clear();
            screen.locate(10, 6);
            screen.print("Same as last time!");
            screen.pause(2);
            screen.blankRow(10);
            continue;
        }
        screen.clear();
        screen.locateRow(10);
        RunPrediction(st);
        return Step::Current;
    }
}

}  // namespace

void RunStandalone(TavState& st) {
    st.setupStage = 1;
    st.plantChanged = st.soilChanged = st.climateChanged = 1;
    st.context.reportMode = "START";
    titleScreen(st.screen);
    outputDestination(st);

    Step step = Step::Current;
    for (;;) {
        switch (step) {
            case Step::Current:
                step = currentFiles(st);
                break;
            case Step::PlantMenu:
                step = plantMenu(st);
                break;
            case Step::SoilListing:
                step = soilListing(st);
                break;
            case Step::ClimateMenu:
                step = climateMenu(st);
                break;
            case Step::NamePrompt:
                step = namePrompt(st);
                break;
            case Step::Options:
                step = options(st);
                break;
        }
    }
}

}  // namespace tav
