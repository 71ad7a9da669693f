// The numbered, paged listing of a Catalogue file (formats/catalogue_file.h) from which the user
// picks a data file.
#pragma once

#include <optional>
#include <string>

#include "common/console.h"

namespace tav {

// The three programs' ways of listing a Catalogue.
enum class ChooserFlavour { Tav, Phasetav, Multitav };

// Lists the Catalogue page by page (20 lines a page) below the caller's heading and returns the
// chosen line, or nullopt when the user quits. A missing Catalogue is a FatalError.
std::optional<std::string> ChooseFromCatalogue(Console& screen, const std::string& cataloguePath,
                                               ChooserFlavour flavour);

}  // namespace tav
