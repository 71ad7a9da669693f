/*
 * Turns one cell's prediction into its flat array of bands. CellBands starts from all nodata and
 * overwrites bands from the run's seasons, passing the same LGS and OVLR periods to FindBestStart
 * and FindSowingWindow. Start columns count from 1, while the period arrays are indexed from 0.
 */
#include "tav/map/cell_bands.h"

#include "common/climate_kind.h"
#include "tav/render/sowing_window.h"

namespace tav::map {

BestStart FindBestStart(const Periods<float>& lgs, const Periods<int16_t>& ovlr) {
    BestStart best;
    bool found = false;
    for (int s = 0; s < 12; ++s) {
        if (lgs[s] == 88.0f || lgs[s] == 99.0f) continue;
        // `found` admits the first qualifying start even at OVLR 9, which would not beat the
        // default of 9.
        if (!found || ovlr[s] < best.ovlr) {
            best = {s + 1, ovlr[s]};
            found = true;
        }
    }
    return best;
}

SowingWindowBits FindSowingWindow(const Periods<float>& lgs, const Periods<int16_t>& ovlr) {
    const render::SowingWindow w = render::SowingWindowOf(lgs, ovlr);
    return {w.mask, w.size};
}

int PeriodOfYear(int kind, int start, int column) {
    const int perYear = ClimateKindInfoOf(kind)->periodsPerYear;
    // With 12 periods a year, start 11 and column 3 give 12 % 12 + 1 = 1.
    return (start + column - 2) % perYear + 1;
}

CellBandValues NodataBands() {
    CellBandValues v;
    v.fill(kNodata);
    return v;
}

CellBandValues CellBands(const PredictionResult& r, int kind, int start) {
    CellBandValues v = NodataBands();
    if (r.end != RunEnd::Complete) {
        v[kBandBestStart] = 0;
        v[kBandBestOvlr] = 9;
        v[kBandWindowSize] = 0;
        v[kBandWindowMask] = 0;
        return v;
    }
    for (int s = 0; s < 12; ++s) {
        v[s] = r.lgs[s];
        v[12 + s] = static_cast<float>(r.ovlr[s]);
    }
    const BestStart best = FindBestStart(r.lgs, r.ovlr);
    // Column 0 must bypass PeriodOfYear, which for start 5 and 12 periods a year would return
    // period 4.
    v[kBandBestStart] =
        best.column == 0 ? 0.0f : static_cast<float>(PeriodOfYear(kind, start, best.column));
    v[kBandBestOvlr] = static_cast<float>(best.ovlr);
    const SowingWindowBits window = FindSowingWindow(r.lgs, r.ovlr);
    v[kBandWindowSize] = static_cast<float>(window.size);
    v[kBandWindowMask] = static_cast<float>(window.mask);
    return v;
}

}  // namespace tav::map
