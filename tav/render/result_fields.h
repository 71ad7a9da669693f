// What the data renderers (JSON, CSV) read the same way from a PredictionResult: which parts of
// a result were computed, and labels without their padding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/climate_kind.h"
#include "tav/engine/prediction.h"
#include "tav/render/sowing_window.h"

namespace tav::render {

// True when the run reached its climate page (every run but one stopped by the soil pass; the
// quality pass on texture stops after the calendar of LRs).
inline bool ClimateComputed(const PredictionResult& r) {
    return !StoppedAtSoil(r.end);
}

// True when the run reached its GLRs (and its seasons, unless the plant is perennial).
inline bool SeasonsComputed(const PredictionResult& r) {
    return r.end == RunEnd::Complete;
}

// A text without the blanks around it (period labels are padded to their field).
inline std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// True when the run has seasons to rate: it went through and the plant is not perennial.
inline bool HasSeasons(const PredictionResult& r) {
    return SeasonsComputed(r) && !r.perennial;
}

// The sowing window of a run with seasons (empty for any other run).
inline SowingWindow ResultWindow(const PredictionResult& r) {
    return HasSeasons(r) ? SowingWindowOf(r.lgs, r.ovlr) : SowingWindow{};
}

// The period of the year of column `start` (1 to 12) as the file's label names it; the column
// itself where the label names no period of the year.
inline int PeriodOfYear(const PredictionResult& r, int start) {
    const ClimateKindInfo* k = ClimateKindInfoOf(r.climateKind);
    const int p = PeriodOfYearFromLabel(r.periodLabels[static_cast<std::size_t>(start - 1)],
                                        k ? k->periodsPerYear : 12);
    return p != 0 ? p : start;
}

// The window's name: "May-Jun", "any start", "no season". Months wrap round the year.
inline std::string ResultWindowText(const PredictionResult& r, const SowingWindow& w) {
    return WindowText(w, r.periodLabels, r.climateKind == 1 || r.climateKind == 2);
}

}  // namespace tav::render
