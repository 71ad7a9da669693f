/*
 * Predicts map cells from a start state shared between them. PrepareCellRuns makes a trial run to
 * learn whether the plant is perennial, then prepares the plant and soil part once. PredictCell
 * continues from that start with the climate already placed in the scratch, whose state and result
 * it overwrites.
 */
#include "tav/map/cell_run.h"

#include "common/climate_kind.h"
#include "tav/engine/file_run.h"
#include "tav/map/manifest.h"

namespace tav::map {

ClimateInput CheckClimate(const ClimateFrame& frame) {
    ClimateInput c;
    c.siteName = "  check";
    c.periodLabels = frame.periodLabels;
    for (auto& item : c.items) item.fill(0);
    // Index 60 is latitude 0, as the table begins at -60.
    c.items[kDaylength] = frame.dayLengths[60];
    return c;
}

CellRunStart PrepareCellRuns(const PredictionFiles& files, const ParsedPlant& plant,
                             const ParsedSoil& soil, const ClimateFrame& frame) {
    CellRunStart run;
    {
        const ParsedClimate check{CheckClimate(frame), nullptr};
        EngineState state;
        PredictionResult r;
        PredictParsed(state, files, plant, soil, check, r);
        run.perennial = r.perennial;
        // Settings, start state and names are still unset here, so callers must check `perennial`
        // before calling PredictCell.
        if (run.perennial) return run;
    }
    run.settings = SettingsForKind(RunClimateKind(files));
    // Begins from a fresh state, so nothing the trial run changed carries over into the cells.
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

std::string PerennialPlantMessage(const std::string& plantPath) {
    return plantPath + ": a perennial plant (SUMDU 9999) has no growing seasons to map";
}

}  // namespace tav::map
