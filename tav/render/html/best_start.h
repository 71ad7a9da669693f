// The best starting period of a prediction: the lowest OVLR among the starts whose season neither
// ran out of periods (LGS 88) nor died (LGS 99), the earliest start on a tie.
#pragma once

#include "tav/engine/prediction.h"

namespace tav::html {

struct BestStart {
    int start = 0;  // 1 to 12; 0 when no start qualifies
    int ovlr = 9;   // 9 when no start qualifies
    float lgs = 0;  // the LGS of that start (0 when none)
};

// The season codes of an LGS.
inline bool RanOut(float lgs) {
    return lgs == 88.0f;
}
inline bool Died(float lgs) {
    return lgs == 99.0f;
}

// True when the run has seasons at all (it went through and the plant is not perennial).
bool HasSeasons(const PredictionResult& r);

BestStart BestStartOf(const PredictionResult& r);

}  // namespace tav::html
