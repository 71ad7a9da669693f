// How a run ended: the one description the run driver gives and a PredictionResult carries, read
// alike by the text report, the data formats, the pages, the maps and the bindings.
#pragma once

#include <cstdint>

namespace tav {

// Each early end says both why the run stopped and at which step (one byte: the batch page keeps
// one for each of its runs).
enum class RunEnd : std::uint8_t {
    Complete,        // through to the outcome (or a perennial's notice)
    NoSoilHorizons,  // the soil ratings (factor 11): "No soil horizons. Ceasing here."
    SoilTooHard,     // the soil ratings: "Texture too hard for root entry.  Ceasing here."
    QualityTooHard,  // the soil quality pass of the prediction page (QF 11), texture too hard: the
                     // climate page is complete, the LR calendar holds its rows up to factor 13,
                     // no GLRs or seasons
};

// True when the run stopped at the soil ratings: nothing of the climate was read.
constexpr bool StoppedAtSoil(RunEnd end) {
    return end == RunEnd::NoSoilHorizons || end == RunEnd::SoilTooHard;
}

// A short text for an early end: "", "no soil horizons", "texture too hard".
const char* StopText(RunEnd end);

// The step an early end stopped at: "", "soil", "quality".
const char* StopStageText(RunEnd end);

}  // namespace tav
