// What the prediction engine's steps are given. Each step computes into EngineState and prints,
// writes and waits for nothing; the text report is written from the state afterwards
// (tav/render/text); the programs own the files and the dialogue.
#pragma once

#include <string_view>

#include "tav/engine/engine_state.h"
#include "tav/engine/run_observer.h"

namespace tav {

// The settings of a run that do not come from its three files, as plain values (the console
// program takes them from its context, the command line from the climate kind).
struct RunSettings {
    float climateKind = 0;    // 1 to 6; 2 (monthly averages) passes the year three times
    float daysPerPeriod = 0;  // 30, 10 or 7
    float phaseCount = 0;     // above 0 in a run of a phase sequence: the phase lines are kept
};

// What the steps read besides the engine state: the run's settings, where its files are (for the
// error messages) and who sees the progress lines (null: nobody).
struct StepContext {
    RunSettings settings{};
    RunObserver* observer = nullptr;
    std::string_view plantPath;
    std::string_view soilPath;
    std::string_view climatePath;
};

// A step's progress line, to the observer when there is one.
inline void ProgressLine(const StepContext& sc, std::string_view text) {
    if (sc.observer) sc.observer->Progress(text);
}

// The quality factor number QF as the passes serve it: a whole number from 1 to 22, or 0 (no
// quality relationship) for 0, negative, non-whole, 23, 24 and larger values.
inline int ServedQualityFactor(float qf) {
    if (!(qf >= 1 && qf <= 22) || qf != static_cast<float>(static_cast<int>(qf))) return 0;
    return static_cast<int>(qf);
}

}  // namespace tav
