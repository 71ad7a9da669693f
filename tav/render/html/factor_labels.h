// The names the pages give to the factors and the rows of the LR calendar.
#pragma once

#include <string>

namespace tav::html {

// The factor's catalogue text as the report prints it ("Fact14. Solar radiation"), f = 1 to 24.
const char* FactorCatalogueText(int f);
// The factor's name alone ("Solar radiation").
std::string FactorName(int f);

}  // namespace tav::html
