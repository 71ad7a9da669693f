// What the prediction engine's steps are given. Each step computes into EngineState; the text
// report is written from it afterwards (tav/render/text); the shell owns the files and the
// dialogue.
#pragma once

#include <string>
#include <string_view>

#include "common/chain_context.h"
#include "common/console.h"
#include "common/text_out.h"
#include "tav/engine/engine_state.h"

namespace tav {

// What the steps read besides the engine state: the run's settings, where its files are (for the
// error messages) and the console for the progress lines (null: none are shown).
struct StepContext {
    ChainContext& context;  // climate slots, phaseCount, periodHeadings (written by the climate)
    Console* screen = nullptr;
    std::string_view plantPath;
    std::string_view soilPath;
    std::string_view climatePath;
    std::string_view phaseFile;  // appended to in a run of a phase sequence
};

// A line on the console at column 10 (nothing without a console).
inline void screenLine(const StepContext& sc, std::string_view text) {
    if (sc.screen) sc.screen->tab(10).print(text).endLine();
}

// One run of TAV: the step context and the report the text renderer writes.
struct RunContext {
    ChainContext& context;  // climate slots, phaseCount, reportMode, periodHeadings
    TextOut& report;        // the report file of the run
    Console& screen;
    std::string plantPath;  // the plant file as opened ("PLANTS/GENERAL/WHEAT.PLT"), for messages
    std::string plantName;  // file names of the run, without trailing blanks
    std::string soilName;
    std::string climateName;
    std::string phaseFile = "PHASE.DAT";  // appended to in a run of a phase sequence
    // The soil and climate files as opened; empty: "SOILS/" + soilName and the climate directory
    // of the context's kind + climateName, as TAV finds them.
    std::string soilPath{};
    std::string climatePath{};

    // The step context of this run; valid while the RunContext lives and until the next call.
    StepContext steps();

    // Filled by steps(): the paths it hands out.
    std::string resolvedSoil{};
    std::string resolvedClimate{};
};

// The quality factor number QF as the passes serve it: a whole number from 1 to 22, or 0 (no
// quality relationship) for 0, negative, non-whole, 23, 24 and larger values.
inline int servedQualityFactor(float qf) {
    if (!(qf >= 1 && qf <= 22) || qf != static_cast<float>(static_cast<int>(qf))) return 0;
    return static_cast<int>(qf);
}

// How the soil step ended.
enum class SoilOutcome { Continue, NoSoilHorizons, TextureTooHard };

}  // namespace tav
