// One prediction as plain data: what it reads and everything it finds. The console report, the
// command line's JSON and CSV, the HTML pages and the maps are all made from a PredictionResult.
//
// Periods are indexed 0 to 11 here (period p of the report is index p - 1).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tav/engine/climate_input.h"
#include "tav/engine/engine_state.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/run_end.h"
#include "tav/engine/soil.h"

namespace tav {

// The files of one run and how to name them in the results.
struct PredictionFiles {
    std::string plantPath;  // as opened, relative to the working directory
    std::string soilPath;
    std::string climatePath;
    std::string plantName;  // the names the report prints (file names, no trailing blanks)
    std::string soilName;
    std::string climateName;
    int climateKind = 0;  // 1 to 6
};

struct PredictionResult {
    // --- The run ------------------------------------------------------------------------------
    std::string plantName, soilName, climateName;  // as the report prints them
    std::string soilSite, climateSite;
    int climateKind = 0;                // 1 to 6
    std::string periodHeading;          // "", "Tenday period", "Week no."
    Periods<std::string> periodLabels;  // as the climate file names its periods
    RunEnd end = RunEnd::Complete;      // how the run ended, as the run driver gave it
    bool perennial = false;             // SUMDU 9999: no seasons (lgs and ovlr not meaningful)

    // --- Key plant data ------------------------------------------------------------------------
    float nominatedHeight = 0, potentialRootingDepth = 0, nld = 0, crdrdep = 0;
    float optdu = 0, sumdu = 0, petcf = 0;
    int qualityFactor = 0;  // as the passes serve it: 1 to 22, 0 = "Quality bypassed"

    // --- Soil ----------------------------------------------------------------------------------
    std::array<float, 11> soilValue{};  // site value of factors 1 to 10 (index f - 1); 4 as % NLD
    float textureA = 0, textureB = 0;   // factor 11's two classes
    float depthA = 0, depthB = 0, depthI = 0;  // vertical depths DA, DB, DI (cm)
    std::array<int16_t, 11> soilLr{};          // LR of factors 1 to 11 (index f - 1)
    int16_t soilGlr = 0;

    // --- Climate inputs ------------------------------------------------------------------------
    Periods<int16_t> rain{}, evap{}, irrig{}, flood{}, tmax{}, tmin{}, tlow{}, wind{}, windMax{};
    Periods<float> daylength{}, solar{};
    Periods<float> dlfactorPc{}, dlfactorMan{};
    Periods<int16_t> tu{}, du{};
    float optimumPerPeriod = 0;  // "opt=" of the units rows

    // --- Water balance -------------------------------------------------------------------------
    Periods<int16_t> store{}, deficit{}, available{}, surplus{}, drainage{}, runoff{};
    Periods<float> aetcf{};
    float maxStore = 0;  // mm

    // --- LR calendar ---------------------------------------------------------------------------
    // lr[f][p - 1] for factor rows 12 to 24 and row 1 (SOILGLR); the other rows are unused.
    // Row 23 is the quality row (meaningless when qualityFactor is 0).
    std::array<Periods<int16_t>, 25> lr{};
    Periods<int16_t> glr{};
    Periods<float> lgs{};     // 88 ran out, 99 death
    Periods<int16_t> ovlr{};  // as the report prints it

    // --- Warnings ------------------------------------------------------------------------------
    // The warning block of a finished report: factors 1 to 22 whose relationship is a dummy, by
    // number and by the catalogue text the report prints. Empty for a run that stopped early
    // (its report has no warning block).
    std::vector<int> dummyFactors;
    std::vector<std::string> warnings;

    bool operator==(const PredictionResult&) const = default;
};

// What is filled: everything up to the step that stopped the run (see RunEnd); the rest stays
// as a fresh PredictionResult has it.
//
// Runs one prediction from its three files on `state`. The state carries over from run to run as
// in a TAV batch (a soil file's missing items keep the values of the files before it); a fresh
// EngineState gives a fresh prediction. A file that cannot be read or used is a FatalError whose
// message names the file (and the line where there is one).
PredictionResult PredictFromFiles(EngineState& state, const PredictionFiles& files);

// The same with the climate given as values (a map cell); files.climatePath is not opened.
PredictionResult PredictWithClimate(EngineState& state, const PredictionFiles& files,
                                    const ClimateInput& climate);

// The same from files read once (ParsePlantFile, ParseSoilFile, ParseClimateFile) for many runs:
// the results go into `out`, whose storage is reused (no allocation once it has held a result).
// A file's failure to read is raised where the run reads that file, as PredictFromFiles does;
// messages name the paths the files were parsed from, `files` gives the names and the kind.
void PredictParsed(EngineState& state, const PredictionFiles& files, const ParsedPlant& plant,
                   const ParsedSoil& soil, const ParsedClimate& climate, PredictionResult& out);

// LoadClimateInput (tav/engine/climate_input.h) reads a climate file for callers that keep it for
// many runs.

}  // namespace tav
