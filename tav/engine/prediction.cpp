/*
 * Runs one prediction through the run driver and returns its PredictionResult, with no observer
 * attached. The three entry points differ in where their parsed inputs come from and meet in
 * PredictInto, which settles climate kind, settings and display names before calling Predict. The
 * run changes the caller's EngineState, which carries over to the next run.
 */
#include "tav/engine/prediction.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "common/climate_kind.h"
#include "tav/engine/file_run.h"
#include "tav/engine/run_driver.h"

namespace tav {

namespace {

// The name given, else the file name of the path (as PlantNameOf and its siblings give it),
// without a copy.
std::string_view NameOf(const std::string& given, const std::string& path) {
    // The view points into one of the two arguments, so it lives only as long as they do. Without
    // a given name, "data/soil1.txt" yields "soil1.txt".
    if (!given.empty()) return given;
    const std::size_t slash = path.find_last_of('/');
    const std::string_view whole(path);
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

// One prediction without a screen or a report: the driver's run and its results.
void PredictInto(EngineState& state, const PredictionFiles& files, const RunInputs& inputs,
                 PredictionResult& out) {
    const int kind = RunClimateKind(files);
    Predict(
        state, SettingsForKind(kind), inputs,
        RunNames{NameOf(files.plantName, files.plantPath), NameOf(files.soilName, files.soilPath),
                 NameOf(files.climateName, files.climatePath), kind,
                 ClimateKindInfoOf(kind)->periodLabel},
        out);
}

}  // namespace

PredictionResult PredictFromFiles(EngineState& state, const PredictionFiles& files) {
    PredictionResult out;
    const ParsedPlant plant = ParsePlantFile(files.plantPath);
    const ParsedSoil soil = ParseSoilFile(files.soilPath);
    // With a null climate the run opens climatePath only on reaching its climate, so a soil stop
    // leaves that file unread.
    PredictInto(state, files, RunInputs{&plant, &soil, nullptr, files.climatePath}, out);
    return out;
}

PredictionResult PredictWithClimate(EngineState& state, const PredictionFiles& files,
                                    const ClimateInput& climate) {
    PredictionResult out;
    const ParsedPlant plant = ParsePlantFile(files.plantPath);
    const ParsedSoil soil = ParseSoilFile(files.soilPath);
    // RunInputs holds pointers, so this local has to outlive the PredictInto call.
    ParsedClimate given;
    given.input = climate;
    PredictInto(state, files, RunInputs{&plant, &soil, &given}, out);
    return out;
}

void PredictParsed(EngineState& state, const PredictionFiles& files, const ParsedPlant& plant,
                   const ParsedSoil& soil, const ParsedClimate& climate, PredictionResult& out) {
    PredictInto(state, files, RunInputs{&plant, &soil, &climate}, out);
}

}  // namespace tav
