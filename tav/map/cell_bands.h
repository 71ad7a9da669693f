// The 28 output values of one map cell: LGS and OVLR of every starting period, the best start and
// the sowing window (every start whose season reaches the best OVLR).
#pragma once

#include <array>
#include <cstdint>

#include "tav/engine/prediction.h"

namespace tav::map {

inline constexpr int kBandCount = 28;
inline constexpr int kBandBestStart = 24;   // 0-based: band 25
inline constexpr int kBandBestOvlr = 25;    // band 26
inline constexpr int kBandWindowSize = 26;  // band 27: starts in the sowing window, 0 to 12
inline constexpr int kBandWindowMask = 27;  // band 28: start j (column) sets bit j - 1
inline constexpr float kNodata = -9999.0f;

using CellBandValues = std::array<float, kBandCount>;

struct BestStart {
    int column = 0;  // 1 to 12, 0 when no start gives a season
    int ovlr = 9;
};

// The lowest OVLR among the starts whose LGS is neither 88 (ran out of periods) nor 99 (death);
// the earliest start on a tie; column 0 and OVLR 9 when no start qualifies.
BestStart FindBestStart(const Periods<float>& lgs, const Periods<int16_t>& ovlr);

// The sowing window of twelve seasons: the starts (columns) whose season ends (LGS neither 88 nor
// 99) at the best OVLR, as a mask (start j sets bit j - 1) and their number.
struct SowingWindowBits {
    std::uint16_t mask = 0;
    int size = 0;
};
SowingWindowBits FindSowingWindow(const Periods<float>& lgs, const Periods<int16_t>& ovlr);

// The period of the year that column `column` (1 to 12) of a file of `kind` starting at `start`
// stands for.
int PeriodOfYear(int kind, int start, int column);

// The bands of a predicted cell. A run that the soil stopped has no seasons: LGS and OVLR are
// nodata, the best start 0 and its OVLR 9, an empty sowing window.
CellBandValues CellBands(const PredictionResult& r, int kind, int start);

// Every band nodata.
CellBandValues NodataBands();

}  // namespace tav::map
