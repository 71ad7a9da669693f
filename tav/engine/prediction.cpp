#include "tav/engine/prediction.h"

#include "common/climate_kind.h"
#include "tav/engine/file_run.h"
#include "tav/engine/run_driver.h"

namespace tav {

namespace {

// One prediction without a screen or a report: the driver's run and its results.
void predict(EngineState& state, const PredictionFiles& files, const RunInputs& inputs,
             PredictionResult& out) {
    const int kind = RunClimateKind(files);
    const std::string plantName = PlantNameOf(files);
    const std::string soilName = SoilNameOf(files);
    const std::string climateName = ClimateNameOf(files);
    Predict(state, SettingsForKind(kind), inputs,
            RunNames{plantName, soilName, climateName, kind, climateKindInfo(kind)->periodLabel},
            out);
}

}  // namespace

PredictionResult PredictFromFiles(EngineState& state, const PredictionFiles& files) {
    PredictionResult out;
    const ParsedPlant plant = ParsePlantFile(files.plantPath);
    const ParsedSoil soil = ParseSoilFile(files.soilPath);
    predict(state, files, RunInputs{&plant, &soil, nullptr, files.climatePath}, out);
    return out;
}

PredictionResult PredictWithClimate(EngineState& state, const PredictionFiles& files,
                                    const ClimateInput& climate) {
    PredictionResult out;
    const ParsedPlant plant = ParsePlantFile(files.plantPath);
    const ParsedSoil soil = ParseSoilFile(files.soilPath);
    ParsedClimate given;
    given.input = climate;
    predict(state, files, RunInputs{&plant, &soil, &given}, out);
    return out;
}

void PredictParsed(EngineState& state, const PredictionFiles& files, const ParsedPlant& plant,
                   const ParsedSoil& soil, const ParsedClimate& climate, PredictionResult& out) {
    predict(state, files, RunInputs{&plant, &soil, &climate}, out);
}

}  // namespace tav
