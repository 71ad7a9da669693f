/*
 * Sums tallies of cells that got no full prediction and words them for the user. Add merges one
 * tally into another, key by key for the two maps, and WarningText then writes a line for each
 * cause with a count above zero. A tally of zeros and empty maps gives an empty string.
 */
#include "tav/map/map_warnings.h"

#include "tav/map/manifest.h"

namespace tav::map {

void MapWarnings::Add(const MapWarnings& other) {
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] += other.cells[i];
    for (const auto& [k, n] : other.unknownClasses) unknownClasses[k] += n;
    for (const auto& [k, n] : other.stoppedBySoil) stoppedBySoil[k] += n;
}

namespace {

std::string CellCount(long long n) {
    return std::to_string(n) + (n == 1 ? " cell" : " cells");
}

}  // namespace

std::string WarningText(const MapWarnings& w) {
    const std::string head = "tav map: warning: ";
    std::string text;
    if (w.cells[kCellBeyond60] > 0)
        text += head + CellCount(w.cells[kCellBeyond60]) +
                " beyond 60 degrees of latitude have no day length without a daylength raster: "
                "nodata\n";
    if (w.cells[kCellNoLatitude] > 0)
        text += head + CellCount(w.cells[kCellNoLatitude]) +
                " have no geographic latitude (the CRS cannot place them): nodata\n";
    // The index i is at once the offset from kCellItemBeyond and the place in kItemNames, so both
    // orders must stay the same or a warning names the wrong item.
    for (int i = 0; i < 11; ++i) {
        const long long n = w.cells[kCellItemBeyond + i];
        if (n == 0) continue;
        const std::string what = i == kFlood ? "a flooding value outside 0 to 1"
                                 : i == kDaylength
                                     ? "a day length that a climate file cannot hold"
                                     : "a value beyond the whole numbers a climate file holds";
        text += head + CellCount(n) + " have " + what + " in \"" + kItemNames[i] + "\": nodata\n";
    }
    if (w.cells[kCellSoilClass] > 0) {
        text += head + CellCount(w.cells[kCellSoilClass]) +
                " have a soil class that the soil table does not name (";
        bool first = true;
        // Classes 7 and 12 come out as "(7, 12)", ascending because the map is sorted.
        for (const auto& [k, n] : w.unknownClasses) {
            text += (first ? "" : ", ") + std::to_string(k);
            first = false;
        }
        if (w.unknownClasses.empty()) text += "not a whole number";
        text += "): nodata\n";
    }
    // These cells keep a result, and Failed() does not count them.
    for (const auto& [soil, n] : w.stoppedBySoil)
        text += head + CellCount(n) + ": the soil " + soil +
                " stops the run before its seasons (best start 0, best OVLR 9)\n";
    return text;
}

}  // namespace tav::map
