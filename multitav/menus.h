// MULTITAV's menus: the title and start values, the report options, the output destination, the
// plant type and the climate kind.
#pragma once

#include <optional>
#include <string>

#include "common/chain_context.h"
#include "common/console.h"
#include "multitav/multitav_state.h"

namespace tav {

// Gives the ChainContext slots MULTITAV's start values: the "XXXX" placeholders, 999 and 9999, the
// zeros, then batchFlag "Y" and outputToFile one blank (the printer).
void SetStartValues(ChainContext& context);

// Clears the screen and shows the title on row 2.
void ShowTitle(Console& screen);

// The options menu: 1 to 3 set reportMode and return; 4 hands control to the main menu (ChainTo);
// 5 ends the program (ProgramExit).
void OptionsMenu(Console& screen, ChainContext& context);

// Printer or file; for a file, the output file's name (NAME.OUT in permanentOutputFile).
void OutputMenu(Console& screen, ChainContext& context, MultitavState& state);

// The typed output file name as it is stored: without the blanks around it, upper-cased, with
// ".OUT" appended; nullopt when the name cannot be used and is to be asked for again (empty, more
// than 8 characters, a path, "." or "..", or TAV's own report file).
std::optional<std::string> OutputFileName(const std::string& typed);
// Why OutputFileName refuses the typed name, as the prompt tells the user; empty when it does not.
std::string OutputFileNameProblem(const std::string& typed);

// The plant type: selects the catalogue and sets plantDirectory.
void PlantTypeMenu(Console& screen, ChainContext& context, MultitavState& state);

// The climate kind: selects the catalogue and sets the five climate slots.
void ClimateKindMenu(Console& screen, ChainContext& context, MultitavState& state);

}  // namespace tav
