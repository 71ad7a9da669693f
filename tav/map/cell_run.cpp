#include "tav/map/cell_run.h"

#include "common/climate_kind.h"
#include "tav/engine/file_run.h"

namespace tav::map {

CellRunStart PrepareCellRuns(const PredictionFiles& files, const ParsedPlant& plant,
                             const ParsedSoil& soil) {
    CellRunStart run;
    run.settings = SettingsForKind(RunClimateKind(files));
    run.start = PrepareRunStart(EngineState{}, run.settings, plant, soil);
    run.plant = PlantNameOf(files);
    run.soil = SoilNameOf(files);
    run.climate = ClimateNameOf(files);
    run.kind = files.climateKind;
    return run;
}

CellFault PredictCell(const CellRunStart& run, const ParsedPlant& plant, const ParsedSoil& soil,
                      CellScratch& scratch) {
    const char* heading = ClimateKindInfoOf(run.kind)->periodLabel;
    PredictFromStart(scratch.state, run.start, run.settings,
                     RunInputs{&plant, &soil, &scratch.climate},
                     RunNames{run.plant, run.soil, run.climate, run.kind, heading}, scratch.result);
    return scratch.result.end == RunEnd::Complete ? kCellOk : kCellSoilStopped;
}

}  // namespace tav::map
