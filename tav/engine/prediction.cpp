/*
 * Runs one prediction without console or report and returns it as plain data. The three entry
 * points differ in where the parsed files and the climate come from, and all of them end in
 * predict, which sets up a fresh context, computes the run, collects the results and resets the
 * state.
 */
#include "tav/engine/prediction.h"

#include "common/climate_kind.h"
#include "tav/engine/collect_result.h"
#include "tav/engine/file_run.h"
#include "tav/engine/run_steps.h"

namespace tav {

const char* stopText(RunStop stop) {
    switch (stop) {
        case RunStop::NoSoilHorizons:
            return "no soil horizons";
        case RunStop::TextureTooHard:
            return "texture too hard";
        case RunStop::None:
            break;
    }
    return "";
}

namespace {

// One prediction without a console or a report: the steps and the results.
void predict(EngineState& state, const PredictionFiles& files, const ParsedPlant& plant,
             const ParsedSoil& soil, const ClimateSource& climate, std::string_view climatePath,
             PredictionResult& out) {
    ChainContext context;
    // The kind is settled before the try block, so a bad kind throws before the run has touched
    // the state.
    setClimateSlots(context, *climateKindInfo(RunClimateKind(files)), "");
    context.newPeriodHeadings();
    const StepContext sc{context, nullptr, plant.path, soil.path, climatePath, "PHASE.DAT"};
    try {
        const RunEnd end = ComputeRun(state, sc, plant, soil, climate);
        const std::string plantName = PlantNameOf(files);
        const std::string soilName = SoilNameOf(files);
        const std::string climateName = ClimateNameOf(files);
        // The results must be collected before EndOfRunReset, since they are taken from the state.
        CollectResult(state, context, RunNames{plantName, soilName, climateName}, end, out);
    } catch (...) {
        // The reset also runs on failure, so a batch can go on to its next run with the same
        // state.
        EndOfRunReset(state);
        throw;
    }
    EndOfRunReset(state);
}

}  // namespace

PredictionResult PredictFromFiles(EngineState& state, const PredictionFiles& files) {
    PredictionResult out;
    const ParsedPlant plant = ParsePlantFile(files.plantPath);
    const ParsedSoil soil = ParseSoilFile(files.soilPath);
    predict(state, files, plant, soil, ClimateSource{}, files.climatePath, out);
    return out;
}

PredictionResult PredictWithClimate(EngineState& state, const PredictionFiles& files,
                                    const ClimateInput& climate) {
    PredictionResult out;
    const ParsedPlant plant = ParsePlantFile(files.plantPath);
    const ParsedSoil soil = ParseSoilFile(files.soilPath);
    // The path comes from the climate values, but the kind still comes from files: its climateKind
    // must be set, or its climatePath must carry a known extension even though that file is not
    // opened.
    predict(state, files, plant, soil, ClimateSource{&climate, nullptr}, climate.path, out);
    return out;
}

void PredictParsed(EngineState& state, const PredictionFiles& files, const ParsedPlant& plant,
                   const ParsedSoil& soil, const ParsedClimate& climate, PredictionResult& out) {
    // A failure kept from parsing travels with the values, so it can be raised at the point where
    // the run takes its climate.
    predict(state, files, plant, soil, ClimateSource{&climate.input, climate.error},
            climate.input.path, out);
}

}  // namespace tav
