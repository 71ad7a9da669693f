/*
 * Copies a run's figures from the engine state into a result object that may still hold an earlier
 * run. The copying follows the order of the run's steps and returns early where the run stopped,
 * at the soil or at the quality rating. What lies beyond the stopping point is therefore cleared,
 * either before the return or ahead of it. The engine state is only read, and its period slots 1
 * to 12 become 0 to 11 in the result.
 */
#include "tav/engine/collect_result.h"

namespace tav {

namespace {

// Slot 0 of the engine's 13-element arrays is never copied; period 1 lands in element 0 and period
// 12 in element 11.
template <typename T, typename U>
void CopyPeriods(Periods<T>& to, const std::array<U, 13>& from) {
    for (int p = 1; p <= 12; ++p)
        to[static_cast<std::size_t>(p - 1)] = static_cast<T>(from[static_cast<std::size_t>(p)]);
}

// The factor rows of the prediction page, besides SOILGLR (row 1).
constexpr int kPageRows[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// The fields of the climate page and after, as a fresh result has them.
void ClearFromClimate(PredictionResult& r) {
    // A field filled in after the soil stop must be reset here or before that stop, or a reused
    // result would show the earlier run's value.
    r.climateSite.clear();
    for (std::string& label : r.periodLabels) label.clear();
    r.rain = r.evap = r.irrig = r.flood = r.tmax = r.tmin = r.tlow = r.wind = r.windMax = {};
    r.daylength = r.solar = r.dlfactorPc = r.dlfactorMan = {};
    r.tu = r.du = {};
    r.optimumPerPeriod = 0;
    r.store = r.deficit = r.available = r.surplus = r.drainage = r.runoff = {};
    r.aetcf = {};
    r.maxStore = 0;
    r.lr = {};
}

}  // namespace

void CollectResult(const EngineState& e, const RunNames& names, RunEnd end, PredictionResult& r) {
    r.plantName = names.plant;
    r.soilName = names.soil;
    r.climateName = names.climate;
    r.climateKind = names.climateKind;
    r.periodHeading = names.periodHeading;
    // Exactly 9999 marks a perennial, for which lgs and ovlr keep the zeros set below.
    r.perennial = e.sumdu == 9999;
    r.end = end;

    r.nominatedHeight = e.nominatedHeight;
    r.potentialRootingDepth = e.potentialRootingDepth;
    r.nld = e.nld;
    r.crdrdep = e.T[20][21];  // as the key data show it (the waterlogging rule reads 0 as 0.01)
    r.optdu = e.optdu;
    r.sumdu = e.sumdu;
    r.petcf = e.petcf;
    r.qualityFactor = ServedQualityFactor(e.qf);

    r.soilSite = e.soilSiteName;
    r.soilValue = {};
    for (int f = 1; f <= 10; ++f) r.soilValue[static_cast<std::size_t>(f - 1)] = e.S[f];
    r.textureA = e.S[34];
    r.textureB = e.S[35];
    r.depthA = e.DAshown;
    r.depthB = e.DBshown;
    r.depthI = e.DIshown;
    // Cleared whole because the loop fills elements 0 to 9 only; element 10 waits until the run is
    // known to have passed the soil stop.
    r.soilLr = {};
    for (int f = 1; f <= 10; ++f) r.soilLr[static_cast<std::size_t>(f - 1)] = e.soilLr[f];
    r.soilGlr = 0;
    r.glr = {};
    r.lgs = {};
    r.ovlr = {};
    r.dummyFactors.clear();

    if (StoppedAtSoil(end)) {
        r.warnings.clear();
        ClearFromClimate(r);
        return;
    }
    r.soilLr[10] = e.soilLr[11];
    r.soilGlr = e.soilGlr;

    r.climateSite = e.climateSiteName;
    r.periodLabels = e.periodLabels;
    CopyPeriods(r.rain, e.rain);
    CopyPeriods(r.evap, e.evapAsRead);
    CopyPeriods(r.irrig, e.irrig);
    CopyPeriods(r.flood, e.fl);
    CopyPeriods(r.tmax, e.tmax);
    CopyPeriods(r.tmin, e.tmin);
    CopyPeriods(r.tlow, e.tlowest);
    CopyPeriods(r.wind, e.windav);
    CopyPeriods(r.windMax, e.windex);
    CopyPeriods(r.daylength, e.daylength);
    CopyPeriods(r.solar, e.solar);
    CopyPeriods(r.dlfactorPc, e.dlfPc);
    CopyPeriods(r.dlfactorMan, e.dlfMan);
    CopyPeriods(r.tu, e.tu);
    CopyPeriods(r.du, e.du);
    r.optimumPerPeriod = e.periodOptimum;

    CopyPeriods(r.store, e.pwaterstore);
    CopyPeriods(r.deficit, e.deficit);
    CopyPeriods(r.available, e.pwateravail);
    CopyPeriods(r.surplus, e.surplus);
    CopyPeriods(r.drainage, e.dd);
    CopyPeriods(r.runoff, e.runoff);
    CopyPeriods(r.aetcf, e.aetcf);
    r.maxStore = e.maxstore;

    // Rows that are not copied below, such as 2 to 11, or 23 without a quality factor, stay zero.
    r.lr = {};
    CopyPeriods(r.lr[1], e.L[1]);
    for (int f : kPageRows) {
        // Without a quality relationship the row is bypassed and holds nothing of this run.
        if (f == 23 && r.qualityFactor == 0) continue;
        CopyPeriods(r.lr[static_cast<std::size_t>(f)], e.L[static_cast<std::size_t>(f)]);
    }

    // Row 23 was copied by the loop above, so it is taken out again; glr, lgs, ovlr and
    // dummyFactors are still empty from the resets near the top.
    if (end == RunEnd::QualityTooHard) {
        r.lr[23] = {};
        r.warnings.clear();
        return;
    }
    CopyPeriods(r.glr, e.glr);
    if (!r.perennial) {
        CopyPeriods(r.lgs, e.lgs);
        CopyPeriods(r.ovlr, e.ovlr);
    }
    std::size_t n = 0;  // the texts are assigned into the strings already there
    for (int f = 1; f <= 22; ++f) {
        // A nonzero item 29 flags the factor; its number and its name go in at the same position
        // of dummyFactors and warnings.
        if (e.T[f][29] == 0) continue;
        r.dummyFactors.push_back(f);
        const std::string& name = e.factorNames[static_cast<std::size_t>(f)];
        if (n < r.warnings.size())
            r.warnings[n] = name;
        else
            r.warnings.push_back(name);
        ++n;
    }
    // Drops names left from a longer earlier list: with five old warnings and two new ones, n is 2
    // and the last three go.
    r.warnings.resize(n);
}

}  // namespace tav
