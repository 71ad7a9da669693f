#include "tav/engine/prediction.h"

#include "tav/engine/collect_result.h"
#include "tav/engine/file_run.h"
#include "tav/engine/run_steps.h"

namespace tav {

namespace {

template <typename T, typename U>
void copyPeriods(Periods<T>& to, const std::array<U, 13>& from) {
    for (int p = 1; p <= 12; ++p)
        to[static_cast<std::size_t>(p - 1)] = static_cast<T>(from[static_cast<std::size_t>(p)]);
}

// The factor rows of the prediction page, besides SOILGLR (row 1).
constexpr int kPageRows[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

}  // namespace

const char* stopText(RunStop stop) {
    switch (stop) {
        case RunStop::NoSoilHorizons:
            return "no soil horizons";
        case RunStop::TextureTooHard:
            return "texture too hard";
        case RunStop::None:
            break;
    }
    return "";
}

PredictionResult CollectResult(const EngineState& e, const RunContext& run, RunEnd end) {
    PredictionResult r;
    const ChainContext& c = run.context;
    r.plantName = run.plantName;
    r.soilName = run.soilName;
    r.climateName = run.climateName;
    r.climateKind = static_cast<int>(c.climateKind);
    r.periodHeading = c.periodLabel;
    r.perennial = e.sumdu == 9999;

    r.nominatedHeight = e.nominatedHeight;
    r.potentialRootingDepth = e.potentialRootingDepth;
    r.nld = e.nld;
    r.crdrdep = e.T[20][21];  // as the key data show it (the waterlogging rule reads 0 as 0.01)
    r.optdu = e.optdu;
    r.sumdu = e.sumdu;
    r.petcf = e.petcf;
    r.qualityFactor = servedQualityFactor(e.qf);

    r.soilSite = e.soilSiteName;
    for (int f = 1; f <= 10; ++f) r.soilValue[static_cast<std::size_t>(f - 1)] = e.S[f];
    r.textureA = e.S[34];
    r.textureB = e.S[35];
    r.depthA = e.DAv;
    r.depthB = e.DBv;
    r.depthI = e.DIv;
    for (int f = 1; f <= 10; ++f) r.soilLr[static_cast<std::size_t>(f - 1)] = e.soilLr[f];

    if (end == RunEnd::NoSoilHorizons || end == RunEnd::SoilTooHard) {
        r.stop = end == RunEnd::NoSoilHorizons ? RunStop::NoSoilHorizons : RunStop::TextureTooHard;
        r.stopStage = StopStage::Soil;
        return r;
    }
    r.soilLr[10] = e.soilLr[11];
    r.soilGlr = e.soilGlr;

    r.climateSite = e.climateSiteName;
    r.periodLabels = c.periodHeadings;
    copyPeriods(r.rain, e.rain);
    copyPeriods(r.evap, e.evapAsRead);
    copyPeriods(r.irrig, e.irrig);
    copyPeriods(r.flood, e.fl);
    copyPeriods(r.tmax, e.tmax);
    copyPeriods(r.tmin, e.tmin);
    copyPeriods(r.tlow, e.tlowest);
    copyPeriods(r.wind, e.windav);
    copyPeriods(r.windMax, e.windex);
    copyPeriods(r.daylength, e.daylength);
    copyPeriods(r.solar, e.solar);
    copyPeriods(r.dlfactorPc, e.dlfPc);
    copyPeriods(r.dlfactorMan, e.dlfMan);
    copyPeriods(r.tu, e.tu);
    copyPeriods(r.du, e.du);
    r.optimumPerPeriod = e.periodOptimum;

    copyPeriods(r.store, e.pwaterstore);
    copyPeriods(r.deficit, e.deficit);
    copyPeriods(r.available, e.pwateravail);
    copyPeriods(r.surplus, e.surplus);
    copyPeriods(r.drainage, e.dd);
    copyPeriods(r.runoff, e.runoff);
    copyPeriods(r.aetcf, e.aetcf);
    r.maxStore = e.maxstore;

    copyPeriods(r.lr[1], e.L[1]);
    for (int f : kPageRows) {
        // Without a quality relationship the row is bypassed and holds nothing of this run.
        if (f == 23 && r.qualityFactor == 0) continue;
        copyPeriods(r.lr[static_cast<std::size_t>(f)], e.L[static_cast<std::size_t>(f)]);
    }

    if (end == RunEnd::QualityTooHard) {
        r.stop = RunStop::TextureTooHard;
        r.stopStage = StopStage::Quality;
        r.lr[23] = {};
        return r;
    }
    copyPeriods(r.glr, e.glr);
    if (!r.perennial) {
        copyPeriods(r.lgs, e.lgs);
        copyPeriods(r.ovlr, e.ovlr);
    }
    for (int f = 1; f <= 22; ++f) {
        if (e.T[f][29] == 0) continue;
        r.dummyFactors.push_back(f);
        r.warnings.push_back(e.factorNames[static_cast<std::size_t>(f)]);
    }
    return r;
}

namespace {

PredictionResult predict(EngineState& state, const PredictionFiles& files,
                         const ClimateInput* climate) {
    NullOut report;
    FileRun setting(files, "PREDICN", report);
    try {
        const RunEnd end = RunSteps(state, setting.run(), climate);
        PredictionResult r = CollectResult(state, setting.run(), end);
        EndOfRunReset(state);
        return r;
    } catch (...) {
        EndOfRunReset(state);
        throw;
    }
}

}  // namespace

PredictionResult PredictFromFiles(EngineState& state, const PredictionFiles& files) {
    return predict(state, files, nullptr);
}

PredictionResult PredictWithClimate(EngineState& state, const PredictionFiles& files,
                                    const ClimateInput& climate) {
    return predict(state, files, &climate);
}

}  // namespace tav
