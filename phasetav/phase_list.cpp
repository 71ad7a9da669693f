#include "phasetav/phase_list.h"

#include <filesystem>
#include <optional>

#include "common/arith.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"
#include "formats/catalogue_file.h"
#include "formats/run_list.h"
#include "program/catalogue_chooser.h"

namespace tav {

namespace {

const std::string kRule67(67, '=');
const std::string kRule73(73, '=');

// A yes/no question "(1,0)" asked on a cleared screen at row 10, until the answer is 0 or 1.
bool askOnClearedScreen(Console& screen, const std::string& prompt) {
    for (;;) {
        screen.clear();
        screen.locate(10, 1);
        int answer = menuNumber(screen.inputNumber(prompt));
        if (answer == 0 || answer == 1) return answer == 1;
    }
}

// Clears the screen, prints the listing's heading and lets the user pick a line: the first 12
// characters of it, or nullopt when the user quits.
std::optional<std::string> chooseName(Console& screen, const char* heading,
                                      const std::string& catalogue) {
    screen.clear();
    screen.endLine();
    screen.print(heading).endLine();
    screen.endLine();
    std::optional<std::string> line =
        ChooseFromCatalogue(screen, catalogue, ChooserFlavour::Phasetav);
    if (!line) return std::nullopt;
    return catalogueNameField(*line);
}

// The climate kind menu; the kind, or nullopt for an answer that is no kind.
const ClimateKindInfo* climateKindMenu(Console& screen) {
    static const char* const kTexts[6] = {
        "(1) Months  - actual",  "(2)   '     - average", "(3) Tendays - actual",
        "(4)   '     - average", "(5) Weeks   - actual",  "(6)   '     - average",
    };
    screen.locate(4, 12);
    screen.print("Which type of climate file wanted?");
    for (int i = 0; i < 6; ++i) {
        screen.locate(6 + 2 * i, 16);
        screen.print(kTexts[i]);
    }
    screen.locate(18, 12);
    return climateKindInfo(menuNumber(screen.inputNumber("Enter no. (one only):    ")));
}

// Step by step, one phase: plant, soil, climate. False when a chooser was quit.
bool choosePhase(Console& screen, ChainContext& ctx, PhaseList& list) {
    PhaseListEntry& entry = list.phases[list.plantCounter];

    std::optional<std::string> plant =
        chooseName(screen, " Now listing the plant files available:  ", kPhasicPlantCatalogue);
    if (!plant) return false;
    entry.plant = *plant;
    ctx.phaseCount = keep(double(ctx.phaseCount) + 1);
    ++list.soilCounter;

    if (!list.sameSoil) {
        std::optional<std::string> soil =
            chooseName(screen, " Now listing the soil files available: ", kSoilCatalogue);
        if (!soil) return false;
        list.lastSoil = *soil;
    }
    entry.soil = list.lastSoil;
    if (!list.sameSoil)
        list.sameSoil =
            askOnClearedScreen(screen, "      Same soil for all remaining phases (1,0)?  ");

    for (;;) {
        ++list.climateCounter;
        screen.clear();
        if (list.sameClimate) {
            entry.climate = list.lastClimate;
            return true;
        }
        const ClimateKindInfo* kind = climateKindInfo(menuNumber(ctx.climateKind));
        if (list.climateCounter == 1 || kind == nullptr) {
            kind = climateKindMenu(screen);
            if (kind == nullptr) {
                --list.climateCounter;
                continue;
            }
        }
        setClimateSlots(ctx, *kind, " ");
        std::optional<std::string> climate = chooseName(
            screen, " Now listing the climate files available:  ", climateCataloguePath(*kind));
        if (!climate) return false;
        entry.climate = list.lastClimate = *climate;
        list.sameClimate =
            askOnClearedScreen(screen, "      Same climate for all remaining phases (1,0)?   ");
        screen.clear();
        return true;
    }
}

// "Any more plant files wanted": true for another phase. At six phases the list is full, and the
// screen says so instead of asking.
bool morePhasesWanted(Console& screen, const PhaseList& list) {
    screen.clear();
    screen.locateRow(10);
    screen.endLine();
    if (list.plantCounter >= kMaxPhases) {
        screen.print("      A sequence holds six phases at most: no more plant files can be added.")
            .endLine();
        screen.pause(2);
        return false;
    }
    for (;;) {
        int answer = menuNumber(screen.inputNumber("      Any more plant files wanted (1,0)?  "));
        if (answer == 0 || answer == 1) return answer == 1;
        screen.endLine();
    }
}

// The summary on the screen and the run list in MULTFILE.TMP.
void showSummary(Console& screen, const PhaseList& list) {
    screen.clear();
    screen.print(kRule73).endLine();
    screen.endLine();
    screen.print("Plant files = ").integer(list.plantCounter).zone();
    screen.print("Soil files = ").integer(list.soilCounter).zone();
    screen.print("Climate files = ").integer(list.climateCounter).endLine();
    screen.print(kRule73).endLine();
    for (int k = 1; k <= list.plantCounter; ++k) {
        const PhaseListEntry& e = list.phases[k];
        screen.print(e.plant).zone().zone().print(e.soil).zone().zone().print(e.climate).endLine();
    }
    writeFileAtomically(kRunListFile, runListText(list));
    screen.print(kRule73).endLine();
}

}  // namespace

void startMenu(Console& screen, ChainContext& ctx) {
    for (;;) {
        // The old phase file must go: TAV appends to it, and records left from an earlier
        // sequence would be read as the phases of this one.
        if (!removeFile(kPhaseFile) && std::filesystem::exists(kPhaseFile))
            throw FatalError(std::string("cannot delete ") + kPhaseFile + " of the last sequence");
        screen.clear();
        screen.print(kRule67).endLine();
        screen.print("      This is PHASETAV for using sequences of phasic files").endLine();
        screen.print(kRule67).endLine();
        screen.locate(6, 20);
        screen.print("The options are:");
        static const char* const kOptions[5] = {
            "(1) Full TAV-style reporting", "(2) Prediction page only", "(3) Final outcome only",
            "(4) Return to Main Menu",      "(5) Return to DOS",
        };
        for (int i = 0; i < 5; ++i) {
            screen.locate(8 + 2 * i, 24);
            screen.print(kOptions[i]);
        }
        screen.locate(18, 20);
        switch (menuNumber(screen.inputNumber("Enter no.:  "))) {
            case 1:
                ctx.reportMode = "FULL";
                return;
            case 2:
                ctx.reportMode = "PREDICN";
                return;
            case 3:
                ctx.reportMode = "LASTLINES";
                return;
            case 4:
                throw ChainTo{"TORVADEX"};
            case 5:
                screen.clear();
                throw ProgramExit{0};
            default:
                break;  // asked again from the start
        }
    }
}

bool buildPhaseList(Console& screen, ChainContext& ctx, PhaseList& list) {
    for (;;) {
        list = PhaseList{};
        list.plantCounter = 1;
        ctx.phaseCount = 0;
        screen.clear();
        for (;;) {
            if (!choosePhase(screen, ctx, list)) return false;
            if (!morePhasesWanted(screen, list)) break;
            ++list.plantCounter;
            screen.clear();
        }
        showSummary(screen, list);
        for (;;) {
            int answer = menuNumber(screen.inputNumber("  Is this correct (1,0)?   "));
            screen.print(kRule73).endLine();
            if (answer == 1) return true;
            if (answer == 0) break;  // the whole list again
        }
    }
}

std::string runListText(const PhaseList& list) {
    StringOut out("\r\n");
    for (int k = 1; k <= list.plantCounter; ++k) {
        const PhaseListEntry& e = list.phases[k];
        WriteRunListLine(out, e.plant, e.soil, e.climate);
    }
    return out.text();
}

void nominateCriticalPhase(Console& screen, ChainContext& ctx, const PhaseList& list) {
    int answer;
    do {
        screen.clear();
        screen.locate(10, 6);
        answer = menuNumber(screen.inputNumber("Will you nominate a critical phase (1,0) ?    "));
        screen.endLine();
    } while (answer != 0 && answer != 1);
    if (answer == 0) return;
    screen.endLine();
    for (int k = 1; k <= list.plantCounter; ++k)
        screen.print("     File ").integer(k).print("  ").print(list.phases[k].plant).endLine();
    screen.endLine();
    screen.locate(20, 6);
    ctx.criticalPhase =
        keep(screen.inputNumber("Please enter file no. of the critical phase:    "));
}

void handOverToTav(Console& screen) {
    screen.endLine();
    screen.print("     Attaching TAV now.   Please wait.").endLine();
    screen.endLine();
    throw ChainTo{"TAV"};
}

}  // namespace tav
