// The run of one map cell: what every cell with one plant and soil shares is made once, and
// each cell goes on from it with its own climate, as a point prediction of that climate would.
#pragma once

#include <cmath>
#include <string>

#include "tav/engine/prediction.h"
#include "tav/engine/run_driver.h"
#include "tav/map/cell_climate.h"

namespace tav::map {

// A climate every plant and soil can be run against, to find faults in those files (and a
// perennial plant) before the cells: the frame's period labels, zeros, the equator's day lengths.
ClimateInput CheckClimate(const ClimateFrame& frame);

// The part of a map's runs that one plant and soil decide (from a fresh engine), and the names
// the results give the files.
struct CellRunStart {
    RunSettings settings;
    RunStart start;
    std::string plant, soil, climate;
    int kind = 0;
    bool perennial = false;  // the plant has no growing seasons to map: nothing else is made
};

// Runs the plant and soil against CheckClimate(frame) first, which raises a fault of either file
// as a point prediction would; a perennial plant comes back with `perennial` set (the caller
// refuses it, with PerennialPlantMessage).
CellRunStart PrepareCellRuns(const PredictionFiles& files, const ParsedPlant& plant,
                             const ParsedSoil& soil, const ClimateFrame& frame);

// "PATH: a perennial plant (SUMDU 9999) has no growing seasons to map"
std::string PerennialPlantMessage(const std::string& plantPath);

// A thread's buffers for its cells, kept from cell to cell: CellClimate fills `climate`,
// PredictCell leaves the run's result in `result`.
struct CellScratch {
    CellValues values;
    ParsedClimate climate;
    PredictionResult result;
    EngineState state;
    DayLengthMemo dayLengths;
    CellScratch() { values.fill(NAN); }
};

// Predicts the cell whose climate is in scratch.climate: kCellOk, or kCellSoilStopped when the
// soil stopped the run before its seasons. The result is in scratch.result.
CellFault PredictCell(const CellRunStart& run, const ParsedPlant& plant, const ParsedSoil& soil,
                      CellScratch& scratch);

}  // namespace tav::map
