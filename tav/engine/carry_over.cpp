#include "tav/engine/carry_over.h"

#include "common/errors.h"
#include "tav/engine/file_run.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/run_steps.h"
#include "tav/engine/soil.h"

namespace tav {

void ReplayCarryOver(EngineState& state, const PredictionFiles& files, const ParsedPlant& plant,
                     const ParsedSoil& soil, const ParsedClimate* climate, Replay depth) {
    if (depth == Replay::CarriedState) {
        // What carries is the plant's and the soil's: no run of its own (no screen, report or
        // climate slots) is needed to apply them, only the paths their messages name.
        static thread_local ChainContext unused;
        const StepContext sc{unused, nullptr, plant.path, soil.path, {}, {}};
        try {
            ApplyPlant(state, plant);
            // The soil ratings change nothing that a later run reads before writing it.
            ApplySoil(state, soil, sc);
        } catch (const FatalError&) {
            // The run failed part way; what it changed before stays, as in the batch.
        }
        EndOfRunReset(state);
        return;
    }
    NullOut report;
    try {
        FileRun setting(files, "PREDICN", report);
        RunContext& run = setting.run();
        run.plantPath = plant.path;
        run.soilPath = soil.path;
        if (climate) run.climatePath = climate->input.path;
        const StepContext sc = run.steps();
        const ClimateSource source =
            climate ? ClimateSource{&climate->input, climate->error} : ClimateSource{};
        if (ComputeRun(state, sc, plant, soil, source) == RunEnd::Complete) {
            // The extract's own count: a page break after every third.
            if (++state.lastLinesCount >= 3) state.lastLinesCount = 0;
        }
    } catch (const FatalError&) {
        // The run failed part way; what it changed before stays, as in the batch.
    }
    EndOfRunReset(state);
}

void ReplayCarryOver(EngineState& state, const PredictionFiles& files, Replay depth) {
    ReplayCarryOver(state, files, ParsePlantFile(files.plantPath), ParseSoilFile(files.soilPath),
                    nullptr, depth);
}

}  // namespace tav
