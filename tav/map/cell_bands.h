// The 26 output values of one map cell: LGS and OVLR of every starting period, and the best start.
#pragma once

#include <array>
#include <cstdint>

#include "tav/engine/prediction.h"

namespace tav::map {

inline constexpr int kBandCount = 26;
inline constexpr int kBandBestStart = 24;  // 0-based: band 25
inline constexpr int kBandBestOvlr = 25;   // band 26
inline constexpr float kNodata = -9999.0f;

using CellBandValues = std::array<float, kBandCount>;

struct BestStart {
    int column = 0;  // 1 to 12, 0 when no start gives a season
    int ovlr = 9;
};

// The lowest OVLR among the starts whose LGS is neither 88 (ran out of periods) nor 99 (death);
// the earliest start on a tie; column 0 and OVLR 9 when no start qualifies.
BestStart FindBestStart(const Periods<float>& lgs, const Periods<int16_t>& ovlr);

// The period of the year that column `column` (1 to 12) of a file of `kind` starting at `start`
// stands for.
int periodOfYear(int kind, int start, int column);

// The bands of a predicted cell. A run that the soil stopped has no seasons: LGS and OVLR are
// nodata, the best start 0 and its OVLR 9.
CellBandValues CellBands(const PredictionResult& r, int kind, int start);

// Every band nodata.
CellBandValues NodataBands();

}  // namespace tav::map
