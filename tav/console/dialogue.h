// TAV on its own: the title screen, the output destination, the choice of the three data files,
// the name prompt and the options menu between runs.
#pragma once

#include "tav/console/tav_state.h"

namespace tav {

// From the title screen on; ends only by a chain to the main menu or the end of the program.
[[noreturn]] void RunStandalone(TavState& st);

}  // namespace tav
