// The menu that ends every PHASETAV run: another run, the main menu, or the end of the program.
#pragma once

#include "common/chain_context.h"
#include "common/console.h"

namespace tav {

// The text of the third option. Nothing stays resident here, so the option ends the program
// like the fourth.
inline constexpr const char* kThirdOption = "3. Return to the shell";

// Shows the menu on the current screen. Returns after "1. Another PHASETAV run", with the context
// reset to fresh values; the other options chain to TORVADEX or end the program. `phaseReturn` is
// 0 once an answer has been given.
void ClosingMenu(Console& screen, ChainContext& ctx);

}  // namespace tav
