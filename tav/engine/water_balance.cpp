#include "tav/engine/water_balance.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/arith.h"
#include "common/errors.h"
#include "tav/engine/climate_page.h"

namespace tav {

namespace {

// The part of a layer's drainable capacity that a surplus fills. A layer without capacity is full
// as soon as any surplus reaches it and empty otherwise, so no step divides by a zero capacity.
double FillFraction(double excess, double capacity) {
    if (capacity > 0) return excess / capacity;
    return excess > 0 ? 1 : 0;
}

}  // namespace

float WetStartFraction(float petcf, int rain1, int rain12, int evap1, int evap12) {
    const double r = double(rain1) + rain12;
    const double e = double(evap1) + evap12;
    if (double(petcf) * e <= r) return 1;
    if (0.5 * petcf * e < r) return Kf(0.7);
    return Kf(0.2);
}

float TextureShape(float textureClass) {
    if (textureClass < 4) return Kf(1.5);
    if (textureClass == 4) return Kf(3.5);
    return Kf(7.5);
}

float TextureShapeFactor(float ra, float rb, float tA, float tB) {
    const double depth = double(ra) + rb;
    // No rooted depth: MAXSTORE is then 0 as well, and the value only has to be a sound one.
    if (depth == 0) return tA;
    const double k = (double(ra) * tA + double(rb) * tB) / depth;
    // A weighted mean lies between its values; only a negative rooted depth could move it out.
    if (!std::isfinite(k)) return tA;
    return Keep(std::clamp(k, double(std::min(tA, tB)), double(std::max(tA, tB))));
}

float WaterOnHandPercent(float h, float maxstore) {
    if (maxstore == 0) return h > 0 ? 100.0f : 0.0f;
    const double pc = 100 * double(h) / maxstore;
    // Negative water on hand (negative rain or irrigation in a file) counts as none.
    return Keep(std::clamp(pc, 0.0, 100.0));
}

float WaterUseFactor(float k, float hPercent) {
    return WaterUseFactor(k, hPercent, 1 - std::exp(-double(k)));
}

float WaterUseFactor(float k, float hPercent, double below) {
    if (below == 0) return Keep(double(hPercent) / 100);
    return Keep((1 - std::exp(-double(k) * hPercent / 100)) / below);
}

Drainage DrainageOf(float w, const EngineState& e) {
    Drainage out;
    const double capA = e.capA, capB = e.capB, capI = e.capI;
    if (double(w) > e.cap) out.runoff = ToInt16(10.0 * ToInt16(double(w) - e.cap));
    // Drainable water fills the soil from the bottom: layer I first, then B, then A.
    double dd;
    if (double(w) <= capI) {
        dd = double(e.DAv) + e.DBv + (1 - FillFraction(w, capI)) * e.DIv;
    } else if (double(w) <= capB + capI) {
        dd = (1 - FillFraction(double(w) - capI, capB)) * e.DBv + e.DAv;
    } else {
        dd = (1 - FillFraction(double(w) - capB - capI, capA)) * e.DAv;
    }
    out.dd = std::max<int16_t>(ToInt16(dd), 0);
    return out;
}

void SetUpWaterBalance(EngineState& e, float days) {
    const float petcf = e.T[19][21];
    e.surplusDivider = Keep(double(days) / 7);
    e.startFraction = WetStartFraction(petcf, e.rain[1], e.rain[12], e.evap[1], e.evap[12]);
    const float wA = Keep(10 * double(e.RA) * e.S[37] / 100);
    const float wB = Keep(10 * double(e.RB) * e.S[38] / 100);
    e.maxstore = Keep(double(wA) + wB);
    e.startStore = Keep(std::min(double(e.maxstore) * e.startFraction, 100.0));
    for (float* depth : {&e.DAv, &e.DBv, &e.DIv})
        if (*depth == 0) *depth = Kf(0.01);
    e.capA = Keep(double(e.DAv) * e.S[39] / 100);
    e.capB = Keep(double(e.DBv) * e.S[40] / 100);
    e.capI = Keep(double(e.DIv) * e.S[41] / 100);
    e.cap = Keep(double(e.capA) + e.capB + e.capI);
    e.k = TextureShapeFactor(e.RA, e.RB, TextureShape(e.S[34]), TextureShape(e.S[35]));
    for (float v : {e.maxstore, e.startStore, e.capA, e.capB, e.capI, e.cap})
        if (!std::isfinite(v))
            throw FatalError(
                "the soil's water capacities (depths, AWC and DRWC) are too large for the water "
                "balance");
}

float WaterBalancePeriod(EngineState& e, int p, float w) {
    const float petcf = e.T[19][21];
    const int16_t store = ToInt16(IntUp(w));
    e.pwaterstore[p] = store;
    const float h = Keep(double(e.irrig[p]) + w + e.rain[p]);
    const float hPercent = WaterOnHandPercent(h, e.maxstore);
    if (e.evap[p] == 0) e.evap[p] = 1;
    const float demand = Keep(double(e.evap[p]) * petcf);
    if (!std::isfinite(demand))
        throw FatalError(
            "the plant water demand (PETCF x EVAP'N) is too large for the water balance");
    // 1 - EXP(-K) is the same for every period of the run.
    if (!(e.kOfShapeBelow == e.k)) {
        e.kOfShapeBelow = e.k;
        e.shapeBelow = 1 - std::exp(-double(e.k));
    }
    const uint32_t kBits = std::bit_cast<uint32_t>(e.k);
    const uint32_t hBits = std::bit_cast<uint32_t>(hPercent);
    if (!(e.useFactorKnown && e.useFactorK == kBits && e.useFactorH == hBits)) {
        e.useFactor = WaterUseFactor(e.k, hPercent, e.shapeBelow);
        e.useFactorKnown = true;
        e.useFactorK = kBits;
        e.useFactorH = hBits;
    }
    e.aetcf[p] = e.useFactor;
    const float wish = Keep(double(e.aetcf[p]) * demand);
    const int16_t deficit = ToInt16(double(demand) - (double(e.irrig[p]) + e.rain[p] + store));
    e.deficit[p] = std::max<int16_t>(deficit, 0);

    float used, surplus = 0;
    if (double(wish) >= h) {
        used = h;
        w = 0;
    } else {
        used = wish;
        const float rest = Keep(double(h) - used);
        if (double(rest) <= e.maxstore) {
            w = rest;
        } else {
            w = e.maxstore;
            surplus = Keep(double(rest) - e.maxstore);
        }
    }
    // No demand (PETCF 0) is met in full.
    e.pwateravail[p] = demand == 0 ? int16_t{100} : ToInt16(IntUp(100 * double(used) / demand));
    e.surplus[p] = ToInt16(surplus);
    if (surplus == 0) {
        e.dd[p] = ToInt16(double(e.DAv) + e.DBv + e.DIv);
        e.runoff[p] = 0;
    } else {
        const float weekly = Keep(double(surplus) / 10 / e.surplusDivider);
        const Drainage drained = DrainageOf(weekly, e);
        e.dd[p] = drained.dd;
        e.runoff[p] = drained.runoff;
    }
    return w;
}

void ComputeWaterBalance(EngineState& e, bool monthsAverage, float days) {
    SetUpWaterBalance(e, days);
    float w = e.startStore;
    if (!monthsAverage) {
        for (int p = 1; p <= 12; ++p) w = WaterBalancePeriod(e, p, w);
        return;
    }
    // An average year is passed three times, so that it starts from its own end state. A pass
    // is a function of the water it starts with and of the climate, which only the first pass
    // changes (an EVAP'N of 0 becomes 1): a pass that starts with the very water the pass before
    // it started with repeats that pass value for value, and so would every pass after it.
    bool evapChanged = false;
    for (int p = 1; p <= 12; ++p) evapChanged = evapChanged || e.evap[p] == 0;
    uint32_t before = 0;
    for (int pass = 1; pass <= 3; ++pass) {
        const uint32_t start = std::bit_cast<uint32_t>(w);
        if (pass == 3 || (pass == 2 && !evapChanged))
            if (start == before) return;
        before = start;
        for (int p = 1; p <= 12; ++p) w = WaterBalancePeriod(e, p, w);
    }
}

void RunWaterBalance(EngineState& e, const StepContext& sc) {
    try {
        ComputeWaterBalance(e, sc.settings.climateKind == 2, RunDaysPerPeriod(sc.settings));
    } catch (const FatalError& err) {
        const std::string soil(sc.soilPath);
        const std::string plant(sc.plantPath);
        throw FatalError(std::string(err.what()) + " (plant " + plant + ", soil " + soil + ")",
                         soil, 0, std::string(err.what()) + " (plant " + plant + ")");
    }
}

}  // namespace tav
