// The prediction engine's program-wide state: everything one TAV run computes and the later steps
// of the run read. One EngineState per TAV program (tests make their own); values that are not
// cleared between runs keep their earlier content, as the data files expect.
//
// Tables are indexed as the formulas write them: T(f, r) is T[f][r], L(f, p) is L[f][p], with
// index 0 never used.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tav {

using RelationshipTable = std::array<std::array<float, 31>, 26>;  // T(f, r): f 0-25, r 0-30
using LrCalendar = std::array<std::array<int16_t, 13>, 31>;       // L(f, p): f 0-30, p 0-12
using PeriodValues = std::array<float, 13>;                       // V(p)
using PeriodInts = std::array<int16_t, 13>;                       // integer value per period
using PeriodFloats = std::array<float, 13>;
using FactorNames = std::array<std::string, 31>;             // entries 1 to 30
using SoilSiteValues = std::array<float, 51>;                // S(i): i 0-50
using SoilLr = std::array<int16_t, 26>;                      // by factor number 0-25
using ClimateItems = std::array<std::array<float, 13>, 21>;  // C(i, p): i 0-20

struct EngineState {
    // --- Factors and relationships -----------------------------------------------------------
    FactorNames factorNames{};
    RelationshipTable T{};
    LrCalendar L{};
    PeriodValues V{};
    float qf = 0;  // quality factor number, T(23, 27); 0 after each run
    bool climatePassFlag = false;
    bool soilPassFlag = false;
    float crdrdep = 0;  // T(20, 21); 0 becomes 0.01 in the waterlogging rule

    // --- Key values of the plant file -------------------------------------------------------
    float nld = 0;                    // T(4, 21)
    long nldLine = 0;                 // its line in the plant file, 0 when not from this file
    float potentialRootingDepth = 0;  // T(4, 22)
    float nominatedHeight = 0;        // T(15, 22)
    float optdu = 50;                 // T(18, 21), 0 read as 50
    float sumdu = 0;                  // T(18, 23), 9999 = perennial
    float petcf = 0;                  // T(19, 21)

    // --- Soil --------------------------------------------------------------------------------
    SoilSiteValues S{};
    std::string soilSiteName;
    float c = 1;                // cosine of the slope
    float depthOverC = 0;       // S(4) / c, unrounded
    float soilDepthAsRead = 0;  // S(4) as the last soil file gave it, before it became % NLD
    float Dv = 0, DAv = 0, DBv = 0, DIv = 0;      // vertical depths, cm
    float DAshown = 0, DBshown = 0, DIshown = 0;  // as the soil section shows them (the water
                                                  // balance makes a depth of 0 into 0.01)
    float RD = 0;                                 // rooting limit
    float RA = 0, RB = 0;                         // rooted depths in A and B
    SoilLr soilLr{};
    int16_t soilGlr = 0;
    int soilStopFlag = 0;

    // --- Climate inputs ----------------------------------------------------------------------
    ClimateItems C{};
    std::string climateSiteName;
    PeriodInts rain{}, evap{}, irrig{}, fl{}, tmax{}, tmin{}, tlowest{}, windav{}, windex{};
    PeriodInts evapAsRead{};  // EVAP'N as the climate gave it (the water balance makes 0 into 1)
    PeriodFloats daylength{}, solar{};
    PeriodFloats dlfPc{}, dlfMan{};

    // --- Water balance -----------------------------------------------------------------------
    PeriodInts pwaterstore{}, deficit{}, pwateravail{}, surplus{}, dd{}, runoff{};
    PeriodFloats aetcf{};
    float maxstore = 0;                           // MAXSTORE, mm
    float surplusDivider = 0;                     // v = D / 7
    float startFraction = 0;                      // F of the wet start
    float startStore = 0;                         // W0, mm
    float capA = 0, capB = 0, capI = 0, cap = 0;  // drainable capacities, cm of water
    float k = 0;                                  // texture shape factor K
    float kOfShapeBelow = std::numeric_limits<float>::quiet_NaN();  // the K of shapeBelow
    double shapeBelow = 0;                                          // 1 - EXP(-K)
    // The last water use factor worked out, by the bits of its K and water on hand: periods
    // (and the passes of an average year) often repeat them, and the factor takes an EXP.
    bool useFactorKnown = false;
    uint32_t useFactorK = 0, useFactorH = 0;
    float useFactor = 0;

    // --- Development units -------------------------------------------------------------------
    PeriodInts tu{}, du{};
    float periodOptimum = 0;  // INT(OPTDU x D / 7), the "opt=" of the units rows

    // --- GLRs and seasons --------------------------------------------------------------------
    PeriodInts glr{};
    PeriodFloats lgs{};
    PeriodInts ovlr{};
    bool factorNamesLoaded = false;  // the catalogue is in factorNames (LoadFactorNames)

    // --- What the last run gives its caller to keep (set afresh by each run) ------------------
    // The period names of the climate file, once the run has read it (the console program keeps
    // them as its period headings).
    bool periodLabelsRead = false;
    std::array<std::string, 12> periodLabels{};
    // In a run of a phase sequence, the phase-file lines in the order the steps made them (DU,
    // GLR, LGS, SUM); the program of the sequence appends them to its phase file.
    std::vector<std::string> phaseLines;
};

}  // namespace tav
