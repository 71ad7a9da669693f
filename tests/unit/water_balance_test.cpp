#include "tav/engine/water_balance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/arith.h"
#include "common/errors.h"

namespace tav {
namespace {

TEST(WaterBalance, WetStartFraction) {
    struct Case {
        float petcf;
        int rain1, rain12, evap1, evap12;
        float f;
    };
    const Case cases[] = {
        {1.1f, 5, 6, 4, 6, 0.7f},   // 1.1 x 10 is 11.0000002 in double: not <= 11
        {1, 5, 6, 4, 6, 1},         // rain at least PETCF times the evaporation
        {1, 10, 11, 20, 20, 0.7f},  // half to all of it
        {1, 10, 10, 10, 30, 0.2f},  // exactly half: not above it
        {1, 0, 0, 20, 20, 0.2f},   {0, 0, 0, 20, 20, 1},  // no demand
    };
    for (const auto& c : cases)
        EXPECT_EQ(WetStartFraction(c.petcf, c.rain1, c.rain12, c.evap1, c.evap12), c.f)
            << c.petcf << " " << c.rain1 << "+" << c.rain12 << " " << c.evap1 << "+" << c.evap12;
}

TEST(WaterBalance, TextureShape) {
    EXPECT_EQ(TextureShape(1), 1.5f);
    EXPECT_EQ(TextureShape(3.9f), 1.5f);
    EXPECT_EQ(TextureShape(4), 3.5f);
    EXPECT_EQ(TextureShape(5), 7.5f);
    // Class 4 in both horizons: 3.5 whatever the rooted depths.
    for (float ra : {0.0f, 1.0f, 17.0f, 80.0f})
        for (float rb : {0.0f, 3.0f, 55.0f})
            EXPECT_EQ(TextureShapeFactor(ra, rb, 3.5f, 3.5f), 3.5f);
    EXPECT_EQ(TextureShapeFactor(10, 30, 1.5f, 7.5f), 6.0f);
    // No rooted depth at all: horizon A's value.
    EXPECT_EQ(TextureShapeFactor(0, 0, 7.5f, 1.5f), 7.5f);
    // A negative rooted depth cannot push K beyond the horizons' values.
    EXPECT_EQ(TextureShapeFactor(1, -0.999f, 1.5f, 7.5f), 1.5f);
}

TEST(WaterBalance, WaterOnHandAndUseFactor) {
    EXPECT_EQ(WaterOnHandPercent(50, 200), 25);
    EXPECT_EQ(WaterOnHandPercent(500, 200), 100);
    EXPECT_EQ(WaterOnHandPercent(-20, 200), 0);
    // No store: any water on hand is a full store, none is an empty one.
    EXPECT_EQ(WaterOnHandPercent(3, 0), 100);
    EXPECT_EQ(WaterOnHandPercent(0, 0), 0);
    EXPECT_EQ(WaterUseFactor(3.5f, 100), 1);
    EXPECT_EQ(WaterUseFactor(3.5f, 0), 0);
    EXPECT_NEAR(WaterUseFactor(1.5f, 50), (1 - std::exp(-0.75)) / (1 - std::exp(-1.5)), 1e-7);
    EXPECT_FLOAT_EQ(WaterUseFactor(0, 40), 0.4f);  // the limit of the curve as K goes to 0
}

// Layers of 20, 30 and 50 cm with 10 % drainable water: capacities 2, 3 and 5 cm.
EngineState LayeredSoil() {
    EngineState e;
    e.DAv = 20, e.DBv = 30, e.DIv = 50;
    e.capA = 2, e.capB = 3, e.capI = 5, e.cap = 10;
    return e;
}

TEST(WaterBalance, SurplusFillsLayersIThenBThenA) {
    const EngineState e = LayeredSoil();
    struct Case {
        float w;
        int dd, runoff;
    };
    const Case cases[] = {
        {2.5f, 75, 0},   // half of layer I
        {5, 50, 0},      // layer I just full: DAv + DBv
        {6.5f, 35, 0},   // half of B
        {8, 20, 0},      // B full: DAv
        {9, 10, 0},      // half of A
        {10, 0, 0},      // everything full
        {12.6f, 0, 30},  // excess 2.6 cm, rounded to 3, times 10 mm
        {12.5f, 0, 20},  // excess 2.5 rounds to even
    };
    for (const auto& c : cases) {
        const Drainage d = DrainageOf(c.w, e);
        EXPECT_EQ(d.dd, c.dd) << "w " << c.w;
        EXPECT_EQ(d.runoff, c.runoff) << "w " << c.w;
    }
}

TEST(WaterBalance, SurplusWithoutDrainableRoom) {
    // No drainable capacity in A: a surplus beyond capB + capI leaves A undrained and runs off.
    EngineState e = LayeredSoil();
    e.capA = 0, e.cap = 8;
    EXPECT_EQ(DrainageOf(9, e).dd, 0);
    EXPECT_EQ(DrainageOf(9, e).runoff, 10);
    // Nothing drainable anywhere: the water stands at the surface and all of it runs off.
    e.capB = e.capI = e.cap = 0;
    EXPECT_EQ(DrainageOf(4, e).dd, 0);
    EXPECT_EQ(DrainageOf(4, e).runoff, 40);
    // No room in I: the surplus goes straight to B.
    e = LayeredSoil();
    e.capI = 0, e.cap = 5;
    EXPECT_EQ(DrainageOf(1.5f, e).dd, 35);
}

// A soil of one horizon A 50 cm deep, rooted throughout, 20 % available and 10 % drainable water;
// texture class 4. MAXSTORE = 100 mm.
EngineState OneHorizon() {
    EngineState e;
    e.DAv = 50, e.RA = 50;
    e.S[37] = 20, e.S[39] = 10, e.S[34] = 4, e.S[35] = 4;
    e.T[19][21] = 1;
    for (int p = 1; p <= 12; ++p) e.rain[p] = 100, e.evap[p] = 50;
    return e;
}

TEST(WaterBalance, APeriodWithSurplus) {
    EngineState e = OneHorizon();
    ComputeWaterBalance(e, false, 30);
    EXPECT_EQ(e.maxstore, 100);
    EXPECT_EQ(e.startFraction, 1);
    EXPECT_EQ(e.startStore, 100);
    EXPECT_FLOAT_EQ(e.DBv, 0.01f);  // zero depths become 0.01
    EXPECT_FLOAT_EQ(e.DIv, 0.01f);
    EXPECT_EQ(e.capA, 5);
    EXPECT_EQ(e.k, 3.5f);
    EXPECT_FLOAT_EQ(e.surplusDivider, 30.0f / 7);
    // H = 200, H% = 100, E = 50 = A, R = 150: the store stays full and 50 mm are surplus.
    EXPECT_EQ(e.pwaterstore[1], 100);
    EXPECT_EQ(e.aetcf[1], 1);
    EXPECT_EQ(e.deficit[1], 0);
    EXPECT_EQ(e.pwateravail[1], 100);
    EXPECT_EQ(e.surplus[1], 50);
    // w = 50 / 10 / (30 / 7) = 1.1666667 cm of the 5 that A can take: DD = 50 x (1 - 0.2333) = 38.
    EXPECT_EQ(e.dd[1], 38);
    EXPECT_EQ(e.runoff[1], 0);
}

// PWATERSTORE takes INT(W + 0.5); SURPLUS goes to the nearest integer with halves to even.
TEST(WaterBalance, TheTwoRoundings) {
    EngineState e = OneHorizon();
    e.T[19][21] = 0.5f;
    for (int p = 1; p <= 12; ++p) e.rain[p] = 0, e.evap[p] = 7;
    e.rain[1] = 5, e.evap[1] = 5;      // a full store: E = 2.5 used, 2.5 mm surplus
    e.rain[12] = 10, e.evap[12] = 10;  // a wet start
    ComputeWaterBalance(e, false, 30);
    EXPECT_EQ(e.startStore, 100);
    EXPECT_EQ(e.surplus[1], 2);
    EXPECT_EQ(e.pwaterstore[2], 100);
    EXPECT_EQ(e.pwaterstore[3], 97);  // 100 - 3.5 = 96.5
}

TEST(WaterBalance, DryPeriodsAndTheStoreCap) {
    EngineState e = OneHorizon();
    e.S[37] = 40;  // MAXSTORE 200 mm: the start is capped at 100 mm
    for (int p = 1; p <= 12; ++p) e.rain[p] = 0, e.evap[p] = 10;
    e.rain[1] = 400;
    e.rain[12] = 0;
    ComputeWaterBalance(e, false, 30);
    EXPECT_EQ(e.startStore, 100);
    EXPECT_EQ(e.pwaterstore[1], 100);
    // 500 mm on hand, 10 used: the store fills to MAXSTORE and the rest is surplus.
    EXPECT_EQ(e.pwaterstore[2], 200);
    EXPECT_EQ(e.surplus[1], 290);
    // A period without surplus drains the whole depth and runs nothing off.
    EXPECT_EQ(e.surplus[2], 0);
    EXPECT_EQ(e.dd[2], 50);
    EXPECT_EQ(e.runoff[2], 0);
    EXPECT_EQ(e.deficit[2], 0);
    EXPECT_LT(e.pwaterstore[12], e.pwaterstore[2]);
}

TEST(WaterBalance, DeficitAndWaterAvailability) {
    EngineState e = OneHorizon();
    for (int p = 1; p <= 12; ++p) e.rain[p] = 0, e.evap[p] = 100;
    e.evap[5] = 0;  // counts as 1 from the water balance on
    ComputeWaterBalance(e, false, 30);
    EXPECT_EQ(e.startFraction, Kf(0.2));
    EXPECT_EQ(e.pwaterstore[1], 20);
    EXPECT_EQ(e.deficit[1], 80);      // E - (IRRIG + RAIN + store) = 100 - 20
    EXPECT_EQ(e.pwateravail[1], 20);  // the plant wishes more than the 20 mm on hand
    EXPECT_EQ(e.evap[5], 1);
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(e.surplus[p], 0);
        EXPECT_EQ(e.dd[p], 50);
    }
}

// Months average: three passes, so the year starts from its own end state; once otherwise.
TEST(WaterBalance, AverageMonthsPassThreeTimes) {
    // A dry year: the store of 20 mm is used up in period 1 and the average year starts empty.
    EngineState dry = OneHorizon();
    for (int p = 1; p <= 12; ++p) dry.rain[p] = 0, dry.evap[p] = 100;
    EngineState once = dry;
    ComputeWaterBalance(once, false, 30);
    ComputeWaterBalance(dry, true, 30);
    EXPECT_EQ(once.pwaterstore[1], 20);
    EXPECT_EQ(once.pwaterstore[2], 0);
    EXPECT_EQ(dry.pwaterstore[1], 0);

    // A store that grows slowly from year to year: each pass ends elsewhere, and the printed
    // values are those of the third pass.
    EngineState grow = OneHorizon();
    for (int p = 1; p <= 12; ++p) grow.rain[p] = 6, grow.evap[p] = 10;
    grow.rain[1] = grow.rain[12] = 0;
    grow.T[19][21] = 0.5f;  // start fraction 0.2
    EngineState reference = grow;
    ComputeWaterBalance(grow, true, 30);

    SetUpWaterBalance(reference, 30);
    float w = reference.startStore;
    float passEnd[3];
    for (int pass = 0; pass < 3; ++pass) {
        for (int p = 1; p <= 12; ++p) w = WaterBalancePeriod(reference, p, w);
        passEnd[pass] = w;
    }
    ASSERT_NE(passEnd[0], passEnd[1]);
    ASSERT_NE(passEnd[1], passEnd[2]);
    EXPECT_EQ(grow.pwaterstore, reference.pwaterstore);
    EXPECT_EQ(grow.aetcf, reference.aetcf);
    EXPECT_EQ(grow.pwaterstore[1], ToInt16(IntUp(passEnd[1])));
}

// An average year whose pass starts with the water the pass before it started with is not passed
// again: every value must still be that of three full passes, also where the first pass turns an
// EVAP'N of 0 into 1 (the second pass then differs from the first though it starts alike).
TEST(WaterBalance, AnAverageYearThatRepeatsItselfGivesTheValuesOfThreePasses) {
    struct Case {
        const char* name;
        int rain, evap, rain1, evap5;
        float petcf;
    };
    const Case cases[] = {
        {"always full", 100, 50, 100, 50, 1},     // every pass starts with a full store
        {"always dry", 0, 100, 0, 100, 1},        // the second and third start empty
        {"grows each year", 6, 10, 0, 10, 0.5f},  // no two passes start alike
        {"full, an EVAP'N of 0", 100, 50, 100, 0, 1},
        {"dry, an EVAP'N of 0", 0, 100, 0, 0, 1},
        {"wet start, dry year", 0, 100, 400, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineState e = OneHorizon();
        for (int p = 1; p <= 12; ++p) e.rain[p] = int16_t(c.rain), e.evap[p] = int16_t(c.evap);
        e.rain[1] = int16_t(c.rain1);
        e.evap[5] = int16_t(c.evap5);
        e.T[19][21] = c.petcf;
        EngineState reference = e;
        ComputeWaterBalance(e, true, 30);
        SetUpWaterBalance(reference, 30);
        float w = reference.startStore;
        for (int q = 0; q < 36; ++q) w = WaterBalancePeriod(reference, q % 12 + 1, w);
        EXPECT_EQ(e.pwaterstore, reference.pwaterstore);
        EXPECT_EQ(e.deficit, reference.deficit);
        EXPECT_EQ(e.pwateravail, reference.pwateravail);
        EXPECT_EQ(e.surplus, reference.surplus);
        EXPECT_EQ(e.dd, reference.dd);
        EXPECT_EQ(e.runoff, reference.runoff);
        EXPECT_EQ(e.aetcf, reference.aetcf);
        EXPECT_EQ(e.evap, reference.evap);
    }
}

TEST(WaterBalance, ZeroDivisorsGiveSoundResults) {
    // No rooted depth (MAXSTORE 0), no demand (PETCF 0), no drainable water, no depths.
    EngineState e;
    e.S[34] = 2;
    for (int p = 1; p <= 12; ++p) e.rain[p] = int16_t(10 * p), e.evap[p] = 40;
    ComputeWaterBalance(e, true, 7);
    EXPECT_EQ(e.maxstore, 0);
    EXPECT_EQ(e.k, 1.5f);
    for (int p = 1; p <= 12; ++p) {
        EXPECT_TRUE(std::isfinite(e.aetcf[p]));
        EXPECT_EQ(e.pwaterstore[p], 0);
        EXPECT_EQ(e.pwateravail[p], 100);  // no demand is met in full
        EXPECT_EQ(e.deficit[p], 0);
        EXPECT_EQ(e.surplus[p], 10 * p);  // no store: the unused rain is all surplus
        EXPECT_EQ(e.dd[p], 0);
        EXPECT_EQ(e.runoff[p], 10 * p);  // and, with no drainable room, runs off (D = 7)
    }

    // With a demand but no store: the plant uses what falls, the rest is surplus.
    EngineState f;
    f.T[19][21] = 1;
    f.S[34] = 5;
    for (int p = 1; p <= 12; ++p) f.rain[p] = 50, f.evap[p] = 30;
    ComputeWaterBalance(f, false, 30);
    EXPECT_EQ(f.aetcf[1], 1);
    EXPECT_EQ(f.pwateravail[1], 100);
    EXPECT_EQ(f.surplus[1], 20);
    f.rain.fill(0);
    ComputeWaterBalance(f, false, 30);
    EXPECT_EQ(f.aetcf[1], 0);
    EXPECT_EQ(f.pwateravail[1], 0);
    EXPECT_EQ(f.deficit[1], 30);
}

// Soil or plant values so large that a store or a demand leaves the single-precision range are
// refused with a message, never carried on as infinities.
TEST(WaterBalance, ValuesBeyondSinglePrecisionAreRefused) {
    EngineState soil = OneHorizon();
    soil.S[37] = 3e38f;
    EXPECT_THROW(ComputeWaterBalance(soil, false, 30), FatalError);
    EngineState plant = OneHorizon();
    plant.T[19][21] = 3e38f;
    EXPECT_THROW(ComputeWaterBalance(plant, false, 30), FatalError);
}

}  // namespace
}  // namespace tav
