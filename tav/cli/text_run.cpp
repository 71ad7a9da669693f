/*
 * Drives the engine through one run and renders its text report from the state the run leaves.
 * TextReport parses the plant and soil files and hands over to TextReportParsed, which does the
 * work for both.
 */
#include "tav/cli/text_run.h"

#include "common/climate_kind.h"
#include "tav/engine/collect_result.h"
#include "tav/engine/file_run.h"
#include "tav/engine/run_driver.h"

namespace tav {

std::string TextReportParsed(RunState& state, const PredictionFiles& files,
                             const ParsedPlant& plant, const ParsedSoil& soil,
                             const ParsedClimate* climate, const TextReportOptions& options,
                             PredictionResult* result) {
    // Checked before the engine is touched, so an unknown mode leaves `state` as it was.
    CheckReportMode(options.mode);
    const int kind = RunClimateKind(files);
    EngineState& e = state.engine;
    try {
        const RunEnd end = DriveRun(e, SettingsForKind(kind),
                                    RunInputs{&plant, &soil, climate, files.climatePath});
        std::string text = TextReportOf(e, end, files, plant, options, state.pages);
        // Report and results are both taken before FinishRun, while the engine still holds the
        // run.
        if (result) {
            const std::string plantName = PlantNameOf(files);
            const std::string soilName = SoilNameOf(files);
            const std::string climateName = ClimateNameOf(files);
            CollectResult(e,
                          RunNames{plantName, soilName, climateName, kind,
                                   ClimateKindInfoOf(kind)->periodLabel},
                          end, *result);
        }
        FinishRun(e);
        return text;
    } catch (...) {
        // The failing path finishes the run too, since the same engine goes on to the next one.
        FinishRun(e);
        throw;
    }
}

std::string TextReport(RunState& state, const PredictionFiles& files,
                       const TextReportOptions& options, PredictionResult* result) {
    // The parsed temporaries live until the call returns; the null climate leaves that file to be
    // read from its path.
    return TextReportParsed(state, files, ParsePlantFile(files.plantPath),
                            ParseSoilFile(files.soilPath), nullptr, options, result);
}

}  // namespace tav
