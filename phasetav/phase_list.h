// The fresh start of PHASETAV: the start menu, the phase list with its summary and run list, the
// critical phase and the hand-over to TAV.
#pragma once

#include <array>
#include <string>

#include "common/chain_context.h"
#include "common/console.h"
#include "formats/phase_reader.h"
#include "formats/run_list.h"

namespace tav {

inline constexpr const char* kPhaseFile = "PHASE.DAT";

struct PhaseListEntry {
    std::string plant, soil, climate;  // the first 12 characters of the chosen catalogue lines
};

struct PhaseList {
    std::array<PhaseListEntry, kMaxPhases + 1> phases;  // phases 1 to plantCounter
    int plantCounter = 0;                               // the phase being built
    int soilCounter = 0;
    int climateCounter = 0;
    bool sameSoil = false;
    bool sameClimate = false;
    std::string lastSoil, lastClimate;  // the names chosen last
};

// Deletes PHASE.DAT (a missing file is no error; one that stays is a FatalError) and shows the
// start menu until it gets an option: 1 to 3 set `reportMode` and return; 4 chains to TORVADEX; 5
// ends the program.
void StartMenu(Console& screen, ChainContext& ctx);

// Builds the phase list up to the confirmed summary, writing MULTFILE.TMP on the way. Returns
// false when the user quits a file chooser (the list is dropped).
bool BuildPhaseList(Console& screen, ChainContext& ctx, PhaseList& list);

// The run list: one line per phase, the plant, soil and climate names in the print zones at
// columns 1, 15 and 29, CR LF line ends.
std::string RunListText(const PhaseList& list);

// Asks whether a critical phase is wanted and reads its number into `criticalPhase`.
void NominateCriticalPhase(Console& screen, ChainContext& ctx, const PhaseList& list);

// "Attaching TAV now." and the chain to TAV.
[[noreturn]] void HandOverToTav(Console& screen);

}  // namespace tav
