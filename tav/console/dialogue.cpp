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

void TitleScreen(Console& screen) {
    screen.Clear();
    screen.LocateRow(2);
    screen.EndLine();
    screen.Locate(10, 14);
    screen.Print("This is TAV for predicting plant performance ").EndLine();
    screen.EndLine();
    screen.Pause(2);
}

void OutputDestination(TavState& st) {
    Console& screen = st.screen;
    int answer = 0;
    do {
        screen.Clear();
        screen.Locate(6, 24);
        screen.Print("Do you want the output to go to:");
        screen.Locate(8, 28);
        screen.Print("(1)  Printer ?");
        screen.Locate(10, 28);
        screen.Print("(2)  File ?");
        screen.Locate(13, 24);
        answer = MenuNumber(screen.InputNumber("Enter a number:   "));
    } while (answer != 1 && answer != 2);

    if (answer == 2) {
        AskReportFileName(st);
        return;
    }
    // The answer decides, whatever the context handed over said.
    st.context.outputToFile = " ";
    st.context.reportFile = "TAV.OUT";
    screen.Clear();
    screen.Locate(10, 1);
    screen.Print("     Please set printer at TOP of page with CONDENSED print.");
    screen.Locate(12, 15);
    screen.EnterPause("Press ENTER when ready    ");
}

// D.1: the current files once a run has been made, then the step the dialogue stands at.
Step CurrentFiles(TavState& st) {
    Console& screen = st.screen;
    screen.Clear();
    if (!st.reportNotice.empty()) {
        // On row 1, which the options screen leaves free.
        screen.Locate(1, 22);
        screen.Print(RunNotice(st.reportNotice, kScreenColumns - 21));
        st.reportNotice.clear();
    }
    if (st.setupStage == 5) {
        screen.Locate(2, 22);
        screen.Print("Current PLANT file is:   " + st.plantName);
        screen.Locate(3, 22);
        screen.Print("Current SOIL file is:    " + st.soilName);
        screen.Locate(4, 22);
        screen.Print("Current CLIMATE file is: " + st.climateName).EndLine();
        screen.EndLine();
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
std::optional<std::string> ListFiles(TavState& st) {
    std::optional<std::string> line =
        ChooseFromCatalogue(st.screen, st.cataloguePath, ChooserFlavour::Tav);
    if (!line) {
        st.screen.Clear();
        return std::nullopt;
    }
    return CatalogueFileName(*line);
}

// Where the dialogue goes once a file has been chosen. During the first pass it asks for the
// first kind of file still missing (a listing quitted earlier leaves a gap that options 1 to 3
// may fill in any order), and the name prompt and the first run come only when all three are
// there.
Step AfterChoice(TavState& st) {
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
Step PlantMenu(TavState& st) {
    Console& screen = st.screen;
    st.listingKind = 1;
    int answer = 0;
    do {
        screen.Clear();
        screen.Locate(6, 24);
        screen.Print("Type of plant file wanted:");
        screen.Locate(8, 28);
        screen.Print("(1) General");
        screen.Locate(10, 28);
        screen.Print("(2) Phasic");
        screen.Locate(12, 24);
        answer = MenuNumber(screen.InputNumber("Enter no.:    "));
    } while (answer < 1 || answer > 2);
    st.cataloguePath = answer == 1 ? kGeneralPlantCatalogue : kPhasicPlantCatalogue;
    screen.Clear();
    screen.Print(" Now listing the PLANT files accessible:").EndLine();
    std::optional<std::string> name = ListFiles(st);
    if (!name) return Step::Options;
    st.context.plantDirectory = answer == 1 ? kGeneralPlantDirectory : kPhasicPlantDirectory;
    st.plantName = *name;
    return AfterChoice(st);
}

Step SoilListing(TavState& st) {
    st.listingKind = 2;
    st.screen.Clear();
    st.screen.Print(" Now listing the SOIL files accessible:").EndLine();
    st.cataloguePath = kSoilCatalogue;
    std::optional<std::string> name = ListFiles(st);
    if (!name) return Step::Options;
    st.soilName = *name;
    return AfterChoice(st);
}

// The climate type menu. The climate slots of the context change only with a climate file of the
// new kind: a quitted listing leaves the current climate file and its kind as they were.
Step ClimateMenu(TavState& st) {
    Console& screen = st.screen;
    st.listingKind = 3;
    int answer = 0;
    do {
        screen.Clear();
        screen.Locate(6, 15);
        screen.Print("Type of climate file wanted:");
        screen.Locate(8, 20);
        screen.Print("1.  Monthly - actual");
        screen.Locate(10, 20);
        screen.Print("2.     ,    - average");
        screen.Locate(12, 20);
        screen.Print("3.  Tendays - actual");
        screen.Locate(14, 20);
        screen.Print("4.     '    - average");
        screen.Locate(16, 20);
        screen.Print("5.  Weekly  - actual");
        screen.Locate(18, 20);
        screen.Print("6.     '    - average");
        screen.Locate(20, 15);
        answer = MenuNumber(screen.InputNumber("Enter no.:   "));
    } while (answer < 1 || answer > 6);
    const ClimateKindInfo& kind = *ClimateKindInfoOf(answer);
    screen.Clear();
    screen.Print(" Now listing the CLIMATE files accessible:").EndLine();
    st.cataloguePath = ClimateCataloguePath(kind);
    std::optional<std::string> name = ListFiles(st);
    if (!name) return Step::Options;
    SetClimateSlots(st.context, kind, "");
    st.climateName = *name;
    return AfterChoice(st);
}

Step NamePrompt(TavState& st) {
    Console& screen = st.screen;
    screen.Clear();
    screen.Locate(11, 1);
    screen.Print("      Your name will appear on the print-out if you like.");
    screen.Locate(14, 1);
    st.userName = InputUserName(screen, "      Enter your name or just ENTER:   ");
    screen.Clear();
    screen.LocateRow(6);
    RunPrediction(st);
    return Step::Current;
}

void ShowOptions(Console& screen) {
    screen.Locate(6, 1);
    screen.Print("   The options now are :");
    screen.Locate(8, 22);
    screen.Print("1. Choose another PLANT file");
    screen.Locate(9, 22);
    screen.Print("2. Choose another SOIL file");
    screen.Locate(10, 22);
    screen.Print("3. Choose another CLIMATE file");
    screen.Locate(12, 22);
    screen.Print("4. Run TAV now");
    screen.Locate(14, 22);
    screen.Print("5. Exit to Torvadex");
    screen.Locate(15, 22);
    screen.Print("6.   '   ' DOS");
    screen.Locate(18, 22);
}

Step Options(TavState& st) {
    Console& screen = st.screen;
    for (;;) {
        ShowOptions(screen);
        const int answer =
            MenuNumber(screen.InputNumber("Enter option number (Option 5 may act slowly):  "));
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
                screen.Clear();
                continue;
        }
        // Option 4: run with a report mode that prints only what changed. A run needs all three
        // files: before they are chosen the menu says so instead of failing on a missing file.
        if (st.plantName.empty() || st.soilName.empty() || st.climateName.empty()) {
            screen.Clear();
            screen.Locate(10, 6);
            screen.Print("Choose a PLANT, a SOIL and a CLIMATE file first!");
            screen.Pause(2);
            screen.BlankRow(10);  // the menu is drawn over it: nothing of the notice may stay
            continue;
        }
        screen.EndLine();
        if (st.ToFile()) AskReportFileName(st);
        if (st.plantChanged == 1)
            st.context.reportMode = "FULL";
        else if (st.soilChanged == 1)
            st.context.reportMode = "SOIL";
        else if (st.climateChanged == 1)
            st.context.reportMode = "CLIMATE";
        else {
            screen.Clear();
            screen.Locate(10, 6);
            screen.Print("Same as last time!");
            screen.Pause(2);
            screen.BlankRow(10);
            continue;
        }
        screen.Clear();
        screen.LocateRow(10);
        RunPrediction(st);
        return Step::Current;
    }
}

}  // namespace

void RunStandalone(TavState& st) {
    st.setupStage = 1;
    st.plantChanged = st.soilChanged = st.climateChanged = 1;
    st.context.reportMode = "START";
    TitleScreen(st.screen);
    OutputDestination(st);

    Step step = Step::Current;
    for (;;) {
        switch (step) {
            case Step::Current:
                step = CurrentFiles(st);
                break;
            case Step::PlantMenu:
                step = PlantMenu(st);
                break;
            case Step::SoilListing:
                step = SoilListing(st);
                break;
            case Step::ClimateMenu:
                step = ClimateMenu(st);
                break;
            case Step::NamePrompt:
                step = NamePrompt(st);
                break;
            case Step::Options:
                step = Options(st);
                break;
        }
    }
}

}  // namespace tav
