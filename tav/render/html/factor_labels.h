// The names the pages give to the factors and the rows of the LR calendar.
#pragma once

#include <string>

#include "tav/engine/factors.h"

namespace tav::html {

// The factor's name without its catalogue number ("Solar radiation" for "Fact14. Solar
// radiation"), f = 1 to 24.
std::string FactorName(int f);

}  // namespace tav::html
