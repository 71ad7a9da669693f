// What every part of a run's section needs: the result, the id prefix of its elements and the
// period names as the page shows them.
#pragma once

#include <array>
#include <string>

#include "tav/engine/prediction.h"

namespace tav::html {

struct RunView {
    const PredictionResult& result;
    std::string id;                      // prefix of the section's element ids, e.g. "run-3"
    std::array<std::string, 12> labels;  // period labels, unescaped ("Jan", "1", ...)
    std::string periodName;              // "Month", "Tenday period", "Week no."
    // The run's names as the page shows them (trimmed, UTF-8, unescaped).
    std::string plant, soil, climate, soilSite, climateSite;

    RunView(const PredictionResult& r, std::string idPrefix);

    const std::string& Label(int p) const { return labels[static_cast<std::size_t>(p - 1)]; }
};

// The climate kind in words: "monthly average" ...; "" for a number that is not a kind.
std::string ClimateKindText(int kind);

}  // namespace tav::html
