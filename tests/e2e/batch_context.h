// The context a batch starts from, as MULTITAV hands it to TAV: monthly actual climates, plants in
// PLANTS/GENERAL/.
#pragma once

#include <string>

#include "common/chain_context.h"

namespace tav::e2e {

// Output to the batch output file `output`, or to the printer when it is empty, in report mode
// `mode`.
inline ChainContext BatchContext(const std::string& output, const std::string& mode = "FULL") {
    ChainContext c;
    c.climateKind = 1;
    c.climateDataKind = "ACTUAL";
    c.outputToFile = output.empty() ? " " : "y";
    c.phaseReturn = 999;
    c.permanentOutputFile = output;
    c.batchFlag = "Y";
    c.periodDirectory = "MONTHS";
    c.periodLabel = " ";
    c.reportMode = mode;
    c.plantDirectory = "PLANTS/GENERAL/";
    c.daysPerPeriod = 30;
    return c;
}

}  // namespace tav::e2e
