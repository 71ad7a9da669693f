// What the data renderers (JSON, CSV) read the same way from a PredictionResult: which parts of
// a result were computed, and labels without their padding.
#pragma once

#include <string_view>

#include "tav/engine/prediction.h"

namespace tav::render {

// True when the run reached its climate page (every run but one stopped by the soil pass; the
// quality pass on texture stops after the calendar of LRs).
inline bool climateComputed(const PredictionResult& r) {
    return r.stop == RunStop::None || r.stopStage == StopStage::Quality;
}

// True when the run reached its GLRs (and its seasons, unless the plant is perennial).
inline bool seasonsComputed(const PredictionResult& r) {
    return r.stop == RunStop::None;
}

// A text without the blanks around it (period labels are padded to their field).
inline std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace tav::render
