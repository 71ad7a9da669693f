// One run of the console program as its text report sees it: the context it runs in (report
// mode, climate kind, period headings, phase count), the report channel, the names of its files
// and who sees its progress. The engine is given plain settings from it (Steps()), and what a
// run gives back is kept in the context afterwards (KeepRunOutputs).
#pragma once

#include <string>

#include "common/chain_context.h"
#include "common/text_out.h"
#include "tav/engine/engine.h"

namespace tav {

struct RunContext {
    ChainContext& context;  // climate slots, phaseCount, reportMode, periodHeadings
    TextOut& report;        // the report file of the run
    RunObserver* observer;  // the progress lines and the soil stop (null: nobody sees them)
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
    StepContext Steps();

    // Filled by Steps(): the paths it hands out.
    std::string resolvedSoil{};
    std::string resolvedClimate{};
};

// The engine's settings from a context: its climate kind, period length and phase count.
RunSettings SettingsOf(const ChainContext& context);

// "CLIMATES/" + periodDirectory + "/" + climateDataKind + "/" + the climate file name.
std::string ClimateFilePath(const ChainContext& context, const std::string& climateName);

// Keeps in the context what the run gave back: the climate file's period names become the period
// headings (a table is made when the context has none). Nothing when the run read no climate.
void KeepPeriodHeadings(ChainContext& context, const EngineState& e);

// Appends the run's phase-file lines to run.phaseFile (creating it when missing), in the order
// the steps made them.
void WritePhaseLines(const RunContext& run, const EngineState& e);

// Reads the run's soil file (run.soilPath, or "SOILS/" + soilName) and applies it.
void ReadSoilFile(EngineState& e, RunContext& run);
// Reads the run's climate file (run.climatePath, or the context's climate directory and
// climateName) into the climate inputs, and its period names into the context's headings.
void ReadClimateFile(EngineState& e, RunContext& run);

}  // namespace tav
