#include "tav/engine/carry_over.h"

#include "common/errors.h"
#include "tav/engine/file_run.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/run_driver.h"
#include "tav/engine/soil.h"

namespace tav {

bool ReplayCarryOver(EngineState& state, const PredictionFiles& files, const ParsedPlant& plant,
                     const ParsedSoil& soil, const ParsedClimate* climate, Replay depth) {
    if (depth == Replay::CarriedState) {
        // What carries is the plant's and the soil's: no run of its own (no screen, report or
        // climate slots) is needed to apply them, only the paths their messages name.
        const StepContext sc{{}, nullptr, plant.path, soil.path, {}};
        try {
            ApplyPlant(state, plant);
            // The soil ratings change nothing that a later run reads before writing it.
            ApplySoil(state, soil, sc);
        } catch (const FatalError&) {
            // The run failed part way; what it changed before stays, as in the batch.
        }
        EndOfRunReset(state);
        return false;
    }
    bool complete = false;
    try {
        const RunSettings settings = SettingsForKind(RunClimateKind(files));
        const RunInputs inputs{&plant, &soil, climate, files.climatePath};
        complete = DriveRun(state, settings, inputs) == RunEnd::Complete;
    } catch (const FatalError&) {
        // The run failed part way; what it changed before stays, as in the batch.
    }
    EndOfRunReset(state);
    return complete;
}

bool ReplayCarryOver(EngineState& state, const PredictionFiles& files, Replay depth) {
    return ReplayCarryOver(state, files, ParsePlantFile(files.plantPath),
                           ParseSoilFile(files.soilPath), nullptr, depth);
}

}  // namespace tav
