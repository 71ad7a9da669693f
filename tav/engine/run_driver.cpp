/*
 * Wraps the engine's steps into runs with the same set-up, result collection and reset. Predict
 * does a whole run; PrepareRunStart and PredictFromStart split it at the climate, so the plant and
 * soil work is done once and copied for each climate. DriveRun leaves the reset to its caller,
 * while Predict and PredictFromStart call FinishRun on success and failure alike.
 */
#include "tav/engine/run_driver.h"

#include "common/climate_kind.h"
#include "common/errors.h"
#include "tav/engine/collect_result.h"
#include "tav/engine/factors.h"

namespace tav {

RunSettings SettingsForKind(int climateKind) {
    const ClimateKindInfo* info = ClimateKindInfoOf(climateKind);
    if (!info) {
        const std::string why =
            "climate kind " + std::to_string(climateKind) + " is not one of 1 to 6";
        throw FatalError(why, "", 0, why);
    }
    return RunSettings{static_cast<float>(info->kind), static_cast<float>(info->daysPerPeriod), 0};
}

RunEnd DriveRun(EngineState& state, const RunSettings& settings, const RunInputs& inputs,
                RunObserver* observer) {
    const std::string_view climatePath =
        inputs.climate ? std::string_view(inputs.climate->input.path) : inputs.climatePath;
    const StepContext sc{settings, observer, inputs.plant->path, inputs.soil->path, climatePath};
    // A stored read error travels with the input and is raised only when the run reaches its
    // climate.
    const ClimateSource source = inputs.climate
                                     ? ClimateSource{&inputs.climate->input, inputs.climate->error}
                                     : ClimateSource{};
    return ComputeRun(state, sc, *inputs.plant, *inputs.soil, source);
}

void FinishRun(EngineState& state) {
    EndOfRunReset(state);
}

RunEnd Predict(EngineState& state, const RunSettings& settings, const RunInputs& inputs,
               const RunNames& names, PredictionResult& out, RunObserver* observer) {
    RunEnd end;
    try {
        // Results have to be collected before FinishRun, whose reset zeroes qf.
        end = DriveRun(state, settings, inputs, observer);
        CollectResult(state, names, end, out);
    } catch (...) {
        // The reset also follows a failure, so a caller that catches it does not carry this run's
        // qf and pass flags into the next.
        FinishRun(state);
        throw;
    }
    FinishRun(state);
    return end;
}

RunStart PrepareRunStart(const EngineState& carried, const RunSettings& settings,
                         const ParsedPlant& plant, const ParsedSoil& soil) {
    RunStart start{carried, RunEnd::Complete};
    // The catalogue is loaded once here rather than by each run that copies the start.
    if (!start.state.factorNamesLoaded) LoadFactorNames(start.state);
    // The climate path is empty because this half of a run reads no climate.
    const StepContext sc{settings, nullptr, plant.path, soil.path, {}};
    start.soilEnd = ComputePlantAndSoil(start.state, sc, plant, soil);
    return start;
}

RunEnd PredictFromStart(EngineState& scratch, const RunStart& start, const RunSettings& settings,
                        const RunInputs& inputs, const RunNames& names, PredictionResult& out) {
    // Replaces what an earlier run left in scratch; the start itself is not changed and can serve
    // further runs.
    scratch = start.state;
    RunEnd end = start.soilEnd;
    try {
        // After a soil stop the climate is skipped, but the results are still collected into
        // `out`.
        if (end == RunEnd::Complete) {
            const std::string_view climatePath =
                inputs.climate ? std::string_view(inputs.climate->input.path) : inputs.climatePath;
            const StepContext sc{settings, nullptr, inputs.plant->path, inputs.soil->path,
                                 climatePath};
            const ClimateSource source =
                inputs.climate ? ClimateSource{&inputs.climate->input, inputs.climate->error}
                               : ClimateSource{};
            end = ComputeFromClimate(scratch, sc, source);
        }
        CollectResult(scratch, names, end, out);
    } catch (...) {
        FinishRun(scratch);
        throw;
    }
    FinishRun(scratch);
    return end;
}

}  // namespace tav
