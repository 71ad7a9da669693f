#include "tav/engine/carry_over.h"

#include "common/errors.h"
#include "tav/engine/file_run.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/run_steps.h"
#include "tav/engine/soil.h"

namespace tav {

namespace {

void replay(EngineState& e, RunContext& run) {
    ReadPlantFile(e, run.plantPath, run.context.reportMode, run.report);
    // The soil ratings change nothing that a later run reads before writing it.
    ReadSoilFile(e, run);
}

}  // namespace

void ReplayCarryOver(EngineState& state, const PredictionFiles& files, Replay depth) {
    NullOut report;
    try {
        FileRun setting(files, "PREDICN", report);
        if (depth == Replay::CarriedState) {
            replay(state, setting.run());
        } else if (RunSteps(state, setting.run(), nullptr) == RunEnd::Complete) {
            // The extract's own count: a page break after every third.
            if (++state.lastLinesCount >= 3) state.lastLinesCount = 0;
        }
    } catch (const FatalError&) {
        // The run failed part way; what it changed before stays, as in the batch.
    }
    EndOfRunReset(state);
}

}  // namespace tav
