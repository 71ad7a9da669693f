// What a map run tells the user at its end: the cells left without a prediction, by cause.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tav/map/cell_climate.h"

namespace tav::map {

struct MapWarnings {
    std::array<long long, kCellFaultCount> cells{};  // by CellFault (kCellOk unused)
    std::map<long long, long long> unknownClasses;   // soil class value -> cells
    std::map<std::string, long long> stoppedBySoil;  // soil file -> cells the soil stopped

    void Add(const MapWarnings& other);
    // True when some cells failed for a cause the user must mend (a class missing from the
    // soil table): the run's status is then 1.
    bool Failed() const { return cells[kCellSoilClass] > 0; }
};

// One line per cause, each beginning "tav map: warning: " and ending with a line end.
std::string WarningText(const MapWarnings& w);

}  // namespace tav::map
