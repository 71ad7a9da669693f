/*
 * Takes the user from the start menu to the hand-over to TAV. BuildPhaseList drives the middle
 * part: it fills one PhaseList entry at a time through ChoosePhase, writes the run list with the
 * summary, and starts afresh when the user rejects it. The PhaseList lives only in this program,
 * so what has to outlast the hand-over goes into the context or into MULTFILE.TMP. A quit chooser
 * comes back as false, whereas chaining and ending the program are exceptions.
 */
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
bool AskOnClearedScreen(Console& screen, const std::string& prompt) {
    for (;;) {
        screen.Clear();
        screen.Locate(10, 1);
        int answer = MenuNumber(screen.InputNumber(prompt));
        if (answer == 0 || answer == 1) return answer == 1;
    }
}

// Clears the screen, prints the listing's heading and lets the user pick a line: the first 12
// characters of it, or nullopt when the user quits.
std::optional<std::string> ChooseName(Console& screen, const char* heading,
                                      const std::string& catalogue) {
    screen.Clear();
    screen.EndLine();
    screen.Print(heading).EndLine();
    screen.EndLine();
    std::optional<std::string> line =
        ChooseFromCatalogue(screen, catalogue, ChooserFlavour::Phasetav);
    // A quit travels up from here through ChoosePhase and BuildPhaseList to RunPhasetav, which
    // then goes on to the closing menu.
    if (!line) return std::nullopt;
    return CatalogueNameField(*line);
}

// The climate kind menu; the kind, or nullopt for an answer that is no kind.
const ClimateKindInfo* ChooseClimateKind(Console& screen) {
    static const char* const kTexts[6] = {
        "(1) Months  - actual",  "(2)   '     - average", "(3) Tendays - actual",
        "(4)   '     - average", "(5) Weeks   - actual",  "(6)   '     - average",
    };
    screen.Locate(4, 12);
    screen.Print("Which type of climate file wanted?");
    for (int i = 0; i < 6; ++i) {
        screen.Locate(6 + 2 * i, 16);
        screen.Print(kTexts[i]);
    }
    screen.Locate(18, 12);
    // The typed number is looked up directly as the kind's number, so the texts above must stay in
    // the order of those numbers.
    return ClimateKindInfoOf(MenuNumber(screen.InputNumber("Enter no. (one only):    ")));
}

// Step by step, one phase: plant, soil, climate. False when a chooser was quit.
bool ChoosePhase(Console& screen, ChainContext& ctx, PhaseList& list) {
    // Phases are numbered from 1 and element 0 stays unused. The index stays within the array
    // because MorePhasesWanted refuses another phase once plantCounter reaches kMaxPhases.
    PhaseListEntry& entry = list.phases[list.plantCounter];

    std::optional<std::string> plant =
        ChooseName(screen, " Now listing the plant files available:  ", kPhasicPlantCatalogue);
    if (!plant) return false;
    entry.plant = *plant;
    // Counted in the context as well, because PhaseCountOf reads the number of phases from there
    // after TAV has run.
    ctx.phaseCount = Keep(double(ctx.phaseCount) + 1);
    // Goes up for a reused soil too, so it counts phases and not different files: three phases
    // sharing one soil give 3 in the summary.
    ++list.soilCounter;

    if (!list.sameSoil) {
        std::optional<std::string> soil =
            ChooseName(screen, " Now listing the soil files available: ", kSoilCatalogue);
        if (!soil) return false;
        list.lastSoil = *soil;
    }
    // With sameSoil set, the chooser above is skipped and lastSoil still holds the name picked for
    // an earlier phase.
    entry.soil = list.lastSoil;
    // Asked after each soil choice until the answer is yes; from then on neither the chooser nor
    // this question appears again for this list.
    if (!list.sameSoil)
        list.sameSoil =
            AskOnClearedScreen(screen, "      Same soil for all remaining phases (1,0)?  ");

    // A second pass happens only when the climate kind menu gets an answer that is no kind; every
    // other path returns.
    for (;;) {
        ++list.climateCounter;
        screen.Clear();
        if (list.sameClimate) {
            entry.climate = list.lastClimate;
            return true;
        }
        // Later phases take the kind from the context, so the menu normally appears for the first
        // phase only. The test on climateCounter is needed because the context may still hold a
        // kind from a rejected list, which must not be taken over unasked.
        const ClimateKindInfo* kind = ClimateKindInfoOf(MenuNumber(ctx.climateKind));
        if (list.climateCounter == 1 || kind == nullptr) {
            kind = ChooseClimateKind(screen);
            if (kind == nullptr) {
                // Takes back the count of the failed pass. For phase 1 the counter goes 1, 0, 1,
                // so the menu is shown again and the summary's climate count still matches the
                // number of phases.
                --list.climateCounter;
                continue;
            }
        }
        SetClimateSlots(ctx, *kind, " ");
        std::optional<std::string> climate = ChooseName(
            screen, " Now listing the climate files available:  ", ClimateCataloguePath(*kind));
        if (!climate) return false;
        entry.climate = list.lastClimate = *climate;
        list.sameClimate =
            AskOnClearedScreen(screen, "      Same climate for all remaining phases (1,0)?   ");
        screen.Clear();
        return true;
    }
}

// "Any more plant files wanted": true for another phase. At six phases the list is full, and the
// screen says so instead of asking.
bool MorePhasesWanted(Console& screen, const PhaseList& list) {
    screen.Clear();
    screen.LocateRow(10);
    screen.EndLine();
    // plantCounter is still the phase just finished, since BuildPhaseList raises it only after a
    // true answer; the sixth phase therefore gets in and a seventh does not.
    if (list.plantCounter >= kMaxPhases) {
        screen.Print("      A sequence holds six phases at most: no more plant files can be added.")
            .EndLine();
        // Keeps the message up for a while, as ShowSummary clears the screen next.
        screen.Pause(2);
        return false;
    }
    for (;;) {
        int answer = MenuNumber(screen.InputNumber("      Any more plant files wanted (1,0)?  "));
        if (answer == 0 || answer == 1) return answer == 1;
        screen.EndLine();
    }
}

// The summary on the screen and the run list in MULTFILE.TMP.
void ShowSummary(Console& screen, const PhaseList& list) {
    screen.Clear();
    screen.Print(kRule73).EndLine();
    screen.EndLine();
    screen.Print("Plant files = ").Integer(list.plantCounter).Zone();
    screen.Print("Soil files = ").Integer(list.soilCounter).Zone();
    screen.Print("Climate files = ").Integer(list.climateCounter).EndLine();
    screen.Print(kRule73).EndLine();
    for (int k = 1; k <= list.plantCounter; ++k) {
        const PhaseListEntry& e = list.phases[k];
        screen.Print(e.plant).Zone().Zone().Print(e.soil).Zone().Zone().Print(e.climate).EndLine();
    }
    // Written before the user confirms; when the list is rejected, the next summary replaces the
    // file.
    WriteFileAtomically(kRunListFile, RunListText(list));
    screen.Print(kRule73).EndLine();
}

}  // namespace

void StartMenu(Console& screen, ChainContext& ctx) {
    for (;;) {
        // The old phase file must go: TAV appends to it, and records left from an earlier
        // sequence would be read as the phases of this one.
        if (!RemoveFile(kPhaseFile) && std::filesystem::exists(kPhaseFile))
            throw FatalError(std::string("cannot delete ") + kPhaseFile + " of the last sequence");
        screen.Clear();
        screen.Print(kRule67).EndLine();
        screen.Print("      This is PHASETAV for using sequences of phasic files").EndLine();
        screen.Print(kRule67).EndLine();
        screen.Locate(6, 20);
        screen.Print("The options are:");
        static const char* const kOptions[5] = {
            "(1) Full TAV-style reporting", "(2) Prediction page only", "(3) Final outcome only",
            "(4) Return to Main Menu",      "(5) Return to DOS",
        };
        for (int i = 0; i < 5; ++i) {
            screen.Locate(8 + 2 * i, 24);
            screen.Print(kOptions[i]);
        }
        screen.Locate(18, 20);
        switch (MenuNumber(screen.InputNumber("Enter no.:  "))) {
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
                screen.Clear();
                throw ProgramExit{0};
            default:
                break;  // asked again from the start
        }
    }
}

bool BuildPhaseList(Console& screen, ChainContext& ctx, PhaseList& list) {
    for (;;) {
        // Also drops the sameSoil and sameClimate answers, so a rejected list leaves no choices
        // behind in the new one.
        list = PhaseList{};
        list.plantCounter = 1;
        // Must start at 0 while plantCounter starts at 1: ChoosePhase adds 1 for the phase it
        // fills, so after two phases both are 2.
        ctx.phaseCount = 0;
        screen.Clear();
        for (;;) {
            if (!ChoosePhase(screen, ctx, list)) return false;
            if (!MorePhasesWanted(screen, list)) break;
            ++list.plantCounter;
            screen.Clear();
        }
        ShowSummary(screen, list);
        for (;;) {
            int answer = MenuNumber(screen.InputNumber("  Is this correct (1,0)?   "));
            screen.Print(kRule73).EndLine();
            if (answer == 1) return true;
            // Leaves only the question loop, so the outer loop runs again; an answer other than 0
            // or 1 repeats the question under the same summary.
            if (answer == 0) break;  // the whole list again
        }
    }
}

std::string RunListText(const PhaseList& list) {
    StringOut out("\r\n");
    // Takes plantCounter as the last finished phase, which holds once ChoosePhase has returned
    // true for it.
    for (int k = 1; k <= list.plantCounter; ++k) {
        const PhaseListEntry& e = list.phases[k];
        WriteRunListLine(out, e.plant, e.soil, e.climate);
    }
    return out.Text();
}

void NominateCriticalPhase(Console& screen, ChainContext& ctx, const PhaseList& list) {
    int answer;
    do {
        screen.Clear();
        screen.Locate(10, 6);
        answer = MenuNumber(screen.InputNumber("Will you nominate a critical phase (1,0) ?    "));
        screen.EndLine();
    } while (answer != 0 && answer != 1);
    // A no leaves criticalPhase as it already stands in the context.
    if (answer == 0) return;
    screen.EndLine();
    for (int k = 1; k <= list.plantCounter; ++k)
        screen.Print("     File ").Integer(k).Print("  ").Print(list.phases[k].plant).EndLine();
    screen.EndLine();
    screen.Locate(20, 6);
    ctx.criticalPhase =
        Keep(screen.InputNumber("Please enter file no. of the critical phase:    "));
}

void HandOverToTav(Console& screen) {
    screen.EndLine();
    screen.Print("     Attaching TAV now.   Please wait.").EndLine();
    screen.EndLine();
    // The exception passes through RunPhasetav, so the closing menu is not shown on this path.
    throw ChainTo{"TAV"};
}

}  // namespace tav
