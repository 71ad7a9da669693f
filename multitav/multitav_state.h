// MULTITAV's program state. The report mode, the output file name, the plant directory and the
// climate slots go straight into the ChainContext; this holds the rest, lost at the hand-over.
#pragma once

#include <string>

#include "formats/run_list.h"

namespace tav {

enum class OutputChoice { Printer = 1, File = 2 };

struct MultitavState {
    OutputChoice output = OutputChoice::Printer;
    int plantType = 0;             // 1 general, 2 phasic
    std::string plantCatalogue;    // the plant type's catalogue
    std::string climateCatalogue;  // the climate kind's catalogue
    RunLists lists;                // the files picked, in order
};

}  // namespace tav
