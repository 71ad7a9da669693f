// The run of one map cell: what every cell with one plant and soil shares is made once, and
// each cell goes on from it with its own climate, as a point prediction of that climate would.
#pragma once

#include <cmath>
#include <string>

#include "tav/engine/prediction.h"
#include "tav/engine/run_driver.h"
#include "tav/map/cell_climate.h"

namespace tav::map {

// The part of a map's runs that one plant and soil decide (from a fresh engine), and the names
// the results give the files.
struct CellRunStart {
    RunSettings settings;
    RunStart start;
    std::string plant, soil, climate;
    int kind = 0;
};

// Raises the plant's or soil's failure as a point prediction would.
CellRunStart PrepareCellRuns(const PredictionFiles& files, const ParsedPlant& plant,
                             const ParsedSoil& soil);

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
