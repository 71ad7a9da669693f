// One run of the prediction, as every front end makes it: the console program and its batch loop,
// `tav predict` and `tav batch`, the maps' cells, the benchmarks, the fuzz targets and the
// bindings. A run takes its parsed inputs and the state earlier runs carried over, and gives back
// the finished state, how the run ended (RunEnd) and, when asked, its PredictionResult. The
// renderers draw from the finished run; none of them runs the engine.
//
//   EngineState state;                          // carried from run to run (a fresh one: afresh)
//   RunInputs in{&plant, &soil, &climate};      // ParsePlantFile, ParseSoilFile, ParseClimateFile
//   RunEnd end = DriveRun(state, SettingsForKind(1), in);
//   ... render from `state` and `end` ...
//   FinishRun(state);
//
// or, for the results alone: Predict(state, settings, in, names, result).
#pragma once

#include <string>
#include <string_view>

#include "tav/engine/climate_input.h"
#include "tav/engine/engine.h"
#include "tav/engine/engine_state.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction.h"
#include "tav/engine/run_steps.h"
#include "tav/engine/soil.h"

namespace tav {

// The parsed files of one run. A null climate is read from `climatePath` when the run reaches
// its climate (as the console's standalone run reads it).
struct RunInputs {
    const ParsedPlant* plant = nullptr;
    const ParsedSoil* soil = nullptr;
    const ParsedClimate* climate = nullptr;
    std::string_view climatePath{};
};

// The names and labels a result gives its run.
struct RunNames {
    std::string_view plant, soil, climate;
    int climateKind = 0;             // 1 to 6
    std::string_view periodHeading;  // "", "Tenday period", "Week no." (or the context's label)
};

// The settings of a run of climate kind 1 to 6 outside a phase sequence; a FatalError for any
// other kind.
RunSettings SettingsForKind(int climateKind);

// Every step of one prediction on `state`, in the run order of ComputeRun. The state is left as
// the run finished it, for the renderers, until FinishRun; a file's failure is raised where the
// run reads that file, with the state (its phase lines too) as far as the run came.
RunEnd DriveRun(EngineState& state, const RunSettings& settings, const RunInputs& inputs,
                RunObserver* observer = nullptr);

// Ends a run: clears what is cleared at the end of every run, so that the next run starts as it
// does in the console program's batch.
void FinishRun(EngineState& state);

// DriveRun, the results into `out` (its storage reused) and FinishRun, also when the run fails.
RunEnd Predict(EngineState& state, const RunSettings& settings, const RunInputs& inputs,
               const RunNames& names, PredictionResult& out, RunObserver* observer = nullptr);

// The part of a run that only its plant and soil decide, made once for many runs that share
// them and the state they start from, each with a climate of its own (the cells of a map).
struct RunStart {
    EngineState state;                  // as the plant and the soil left it
    RunEnd soilEnd = RunEnd::Complete;  // Complete: the runs go on to their climates
};

// The start of runs of `plant` and `soil` from the state `carried` (a fresh EngineState for runs
// that each start afresh). A plant's or soil's failure is raised here, as DriveRun raises it.
RunStart PrepareRunStart(const EngineState& carried, const RunSettings& settings,
                         const ParsedPlant& plant, const ParsedSoil& soil);

// What Predict gives on a copy of the start's carried state for the start's plant and soil and
// inputs.climate (inputs.plant and inputs.soil name the files in messages). `scratch` is set to
// the start's state, its storage reused, and the run goes on from its climate.
RunEnd PredictFromStart(EngineState& scratch, const RunStart& start, const RunSettings& settings,
                        const RunInputs& inputs, const RunNames& names, PredictionResult& out);

}  // namespace tav
