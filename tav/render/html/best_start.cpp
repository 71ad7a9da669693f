/*
 * Picks the best start of a run and its sowing window, after HasSeasons has ruled out unfinished
 * and perennial runs.
 */
#include "tav/render/html/best_start.h"

namespace tav::html {

bool HasSeasons(const PredictionResult& r) {
    return r.end == RunEnd::Complete && !r.perennial;
}

BestStart BestStartOf(const PredictionResult& r) {
    BestStart best;
    if (!HasSeasons(r)) return best;
    for (int s = 1; s <= 12; ++s) {
        const float lgs = r.lgs[static_cast<std::size_t>(s - 1)];
        const int ovlr = r.ovlr[static_cast<std::size_t>(s - 1)];
        if (RanOut(lgs) || Died(lgs)) continue;
        // The strict comparison keeps the earliest of equal starts: OVLRs 3, 2, 2 give start 2.
        // The test for 0 admits the first qualifying start whatever its OVLR.
        if (best.start == 0 || ovlr < best.ovlr) best = {s, ovlr, lgs};
    }
    return best;
}

render::SowingWindow WindowOf(const PredictionResult& r) {
    return HasSeasons(r) ? render::SowingWindowOf(r.lgs, r.ovlr) : render::SowingWindow{};
}

std::string WindowName(const render::SowingWindow& w, const std::array<std::string, 12>& labels,
                       int climateKind) {
    return render::WindowText(w, labels, climateKind == 1 || climateKind == 2);
}

}  // namespace tav::html
