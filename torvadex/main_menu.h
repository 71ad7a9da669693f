// TORVADEX, the main menu of the suite: starts any of the four programs with a fresh context.
#pragma once

#include "common/chain_context.h"
#include "common/console.h"

namespace tav {

// Shows the menu until the user picks a program (it is then started in place of the menu, by
// throwing ChainTo with a fresh context) or exit (ProgramExit).
void RunMainMenu(Console& screen, ChainContext& context);

}  // namespace tav
