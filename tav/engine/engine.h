// The prediction engine's steps, in the order a TAV run calls them. Each step computes into
// EngineState and writes its part of the report; the shell owns the files and the dialogue.
#pragma once

#include <string>

#include "common/chain_context.h"
#include "common/console.h"
#include "common/text_out.h"
#include "tav/engine/engine_state.h"

namespace tav {

// What a run's steps need besides the engine state.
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
};

// The soil file of the run as it is opened.
inline std::string soilFilePath(const RunContext& run) {
    return run.soilPath.empty() ? "SOILS/" + run.soilName : run.soilPath;
}

// The quality factor number QF as the passes serve it: a whole number from 1 to 22, or 0 (no
// quality relationship) for 0, negative, non-whole, 23, 24 and larger values.
inline int servedQualityFactor(float qf) {
    if (!(qf >= 1 && qf <= 22) || qf != static_cast<float>(static_cast<int>(qf))) return 0;
    return static_cast<int>(qf);
}

// How the soil step ended.
enum class SoilOutcome { Continue, NoSoilHorizons, TextureTooHard };

}  // namespace tav
