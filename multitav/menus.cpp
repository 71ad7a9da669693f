/*
 * Asks the questions that set up a batch and stores the answers in ChainContext, with
 * MultitavState holding the output choice, plant type and catalogue paths. Each menu draws its
 * lines at fixed positions and repeats until it gets a usable number. SetStartValues has to run
 * before OutputMenu, because the printer choice leaves outputToFile as it finds it. OptionsMenu
 * returns only for a report mode; its other two choices leave by exceptions, which pass through
 * the caller.
 */
#include "multitav/menus.h"

#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/typed_name.h"

namespace tav {

namespace {

// The report file that TAV writes during every run and deletes afterwards: a batch output file of
// the same name would be appended to itself and then deleted.
constexpr const char* kTavReportFile = "TAV.OUT";

struct MenuLine {
    int row;
    const char* text;
};

// Leaves the cursor after the last text, so each menu calls Locate again before its prompt.
void ShowLines(Console& screen, int col, std::initializer_list<MenuLine> lines) {
    for (const MenuLine& l : lines) {
        screen.Locate(l.row, col);
        screen.Print(l.text);
    }
}

}  // namespace

// The reportMode set here is a placeholder until OptionsMenu picks one, and the blank outputToFile
// stands unless OutputMenu sets it to "y".
void SetStartValues(ChainContext& c) {
    c.climateKind = 0;
    c.criticalPhase = 0;
    c.climateDataKind = "XXXX";
    c.phaseReturn = 999;
    c.batchFlag = "XXXX";
    c.periodDirectory = "XXXX";
    c.periodLabel = "XXXX";
    c.phaseCount = 0;
    c.reportMode = "XXXX";
    c.daysPerPeriod = 9999;
    c.batchFlag = "Y";
    c.outputToFile = " ";
}

void ShowTitle(Console& screen) {
    screen.Clear();
    screen.EndLine();
    screen.Locate(2, 4);
    screen.Print("This is MULTITAV for combinations of plant, soil,and climate files").EndLine();
}

void OptionsMenu(Console& screen, ChainContext& context) {
    static const char* const kModes[] = {"FULL", "PREDICN", "LASTLINES"};
    for (;;) {
        // Nothing is cleared before the first pass, so text already on the screen, such as
        // ShowTitle's line in row 2, stays; a wrong answer clears it.
        screen.Locate(6, 20);
        screen.Print("The options are:");
        ShowLines(screen, 24,
                  {{8, "(1) Full TAV-style reporting"},
                   {10, "(2) Prediction page only"},
                   {12, "(3) Final outcome only"},
                   {14, "(4) Return to Main Menu"},
                   {16, "(5) Return to DOS"}});
        screen.Locate(18, 20);
        int x = MenuNumber(screen.InputNumber("Enter no.:  "));
        if (x >= 1 && x <= 3) {
            // Choices count from 1 and the array from 0: answer 2 stores "PREDICN".
            context.reportMode = kModes[x - 1];
            return;
        }
        if (x == 4) throw ChainTo{"TORVADEX"};
        if (x == 5) {
            screen.Clear();
            throw ProgramExit{0};
        }
        screen.Clear();
    }
}

// Returns an empty string for a usable name. The report file check works on the trimmed,
// upper-case name with its extension, so " tav " becomes "TAV.OUT" and is refused however it is
// typed.
std::string OutputFileNameProblem(const std::string& typed) {
    const std::string name = WithoutBlanksAround(typed);
    std::string problem = TypedNameProblem(name, 8);
    if (problem.empty() && UpperCase(name) + ".OUT" == kTavReportFile)
        problem = "TAV.OUT is the work file of every run: please choose another name.";
    return problem;
}

// Uses the same check that supplies the message, so a name refused here always has a reason to
// show.
std::optional<std::string> OutputFileName(const std::string& typed) {
    if (!OutputFileNameProblem(typed).empty()) return std::nullopt;
    return UpperCase(WithoutBlanksAround(typed)) + ".OUT";
}

void OutputMenu(Console& screen, ChainContext& context, MultitavState& state) {
    int x = 0;
    do {
        screen.Clear();
        screen.Locate(8, 20);
        screen.Print("Output to:");
        ShowLines(screen, 24,
                  {{10, "(1) Printer"},
                   {12,
                    "(2) File (enough disk space ??"
                    "?)"}});
        screen.Locate(14, 20);
        x = MenuNumber(screen.InputNumber("Enter no.:   "));
    } while (x < 1 || x > 2);
    if (x == 1) {
        state.output = OutputChoice::Printer;
        return;
    }
    state.output = OutputChoice::File;
    context.outputToFile = "y";
    // A refused name is asked for again with the reason below the prompt.
    std::string problem;
    for (;;) {
        screen.Clear();
        // Printed before the prompt so that the cursor ends at row 10, where the name is typed.
        if (!problem.empty()) {
            screen.Locate(12, 8);
            screen.Print(problem);
        }
        screen.Locate(10, 8);
        std::string typed =
            screen.InputText("Enter filename wanted (no extension, 8 chars max.):  ");
        if (std::optional<std::string> name = OutputFileName(typed)) {
            context.permanentOutputFile = *name;
            return;
        }
        problem = OutputFileNameProblem(typed);
    }
}

void PlantTypeMenu(Console& screen, ChainContext& context, MultitavState& state) {
    int x = 0;
    do {
        screen.Clear();
        screen.Locate(8, 12);
        screen.Print("Which type of plant file wanted?");
        ShowLines(screen, 16,
                  {{10, "(1) General"}, {12, "(2) Phasic (based on temp. & daylength)"}});
        screen.Locate(14, 12);
        x = MenuNumber(screen.InputNumber(" Enter no.(one only):  "));
    } while (x < 1 || x > 2);
    state.plantType = x;
    if (x == 1) {
        // The catalogue goes to the state and the directory to the context; each branch sets both,
        // so that they always belong to the same plant type.
        state.plantCatalogue = kGeneralPlantCatalogue;
        context.plantDirectory = kGeneralPlantDirectory;
    } else {
        state.plantCatalogue = kPhasicPlantCatalogue;
        context.plantDirectory = kPhasicPlantDirectory;
    }
}

void ClimateKindMenu(Console& screen, ChainContext& context, MultitavState& state) {
    const ClimateKindInfo* kind = nullptr;
    // ClimateKindInfoOf doubles as the range check: a null result repeats the menu, so kind can be
    // dereferenced after the loop.
    while (!kind) {
        screen.Clear();
        screen.Locate(6, 12);
        screen.Print("Which type of climate file wanted?");
        ShowLines(screen, 16,
                  {{8, "(1) Months  - actual"},
                   {10, "(2)   '     - average"},
                   {12, "(3) Tendays - actual"},
                   {14, "(4)   '     - average"},
                   {16, "(5) Weeks   - actual"},
                   {18, "(6)   '     - average"}});
        screen.Locate(20, 12);
        kind = ClimateKindInfoOf(MenuNumber(screen.InputNumber(" Enter no.(one only):  ")));
    }
    SetClimateSlots(context, *kind, " ");
    state.climateCatalogue = ClimateCataloguePath(*kind);
}

}  // namespace tav
