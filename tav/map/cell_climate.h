// The climate of one map cell as a climate file would give it to TAV: whole items rounded as
// CLIMATE stores a typed value, day lengths as CLIMATE's texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tav/engine/prediction.h"

namespace tav::map {

// Why a cell has no prediction (0: it has one). Codes from kItemBeyond on name the item.
enum CellFault : uint8_t {
    kCellOk = 0,
    kCellNodata,       // an input holds nodata
    kCellNoLatitude,   // the cell centre has no geographic latitude
    kCellBeyond60,     // no daylength raster and the latitude lies beyond 60 degrees
    kCellSoilClass,    // the soil class is not in the soil table
    kCellSoilStopped,  // predicted, but the soil stopped the run before its seasons
    kCellItemBeyond,   // + item index: a value that a climate file cannot hold
    kCellFaultCount = kCellItemBeyond + 11,
};

// A cell's raw climate: item i of period p at values[i * 12 + p] (NaN for nodata), already
// scaled. Items without a raster are left out by `present`.
using CellValues = std::array<double, 11 * 12>;

// What every cell of one map shares.
struct ClimateFrame {
    int kind = 0;
    int start = 1;
    std::array<bool, 11> present{};     // the items that have a raster
    Periods<std::string> periodLabels;  // 5 characters each, as TAV reads them from a file
    // Day lengths for latitudes -60 to 60 (index latitude + 60), as TAV reads CLIMATE's texts.
    std::array<Periods<float>, 121> dayLengths{};
};

ClimateFrame MakeClimateFrame(int kind, int start, const std::array<bool, 11>& present);

// The whole degree CLIMATE takes for a latitude: nearest, halves to even.
int WholeLatitude(double latitude);

// The day lengths one thread last took from a daylength raster, by period, and what CLIMATE's
// texts made of them: neighbouring cells mostly hold the same values, and making a text costs
// more than most steps of a run.
struct DayLengthMemo {
    std::array<uint32_t, 12> typed{};  // the bits of the typed value
    std::array<float, 12> value{};     // the day length read back from its text
    std::array<bool, 12> known{};
};

// Fills `out` with the cell's climate, or returns the fault that leaves the cell without one.
// `latitude` is only read when there is no daylength raster (NaN: none could be found). A memo
// (one per thread) only saves work: the climate is the same with it or without.
CellFault CellClimate(const ClimateFrame& frame, const CellValues& values, double latitude,
                      ClimateInput& out, DayLengthMemo* memo = nullptr);

}  // namespace tav::map
