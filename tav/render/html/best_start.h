// The best starting period of a prediction: the lowest OVLR among the starts whose season neither
// ran out of periods (LGS 88) nor died (LGS 99). Every start of that OVLR makes the sowing window
// (tav/render/sowing_window.h); where one start is shown it is the window's first, the earliest.
#pragma once

#include "tav/engine/prediction.h"
#include "tav/render/sowing_window.h"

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

// The sowing window of a run with seasons (empty for any other run).
render::SowingWindow WindowOf(const PredictionResult& r);
// The window named on the page: "May-Jun", "any start", "no season".
std::string WindowName(const render::SowingWindow& w, const std::array<std::string, 12>& labels,
                       int climateKind);

// The words a perennial run is shown with instead of a rating.
inline constexpr const char* kPerennialWords = "perennial: no seasons to rate";

}  // namespace tav::html
