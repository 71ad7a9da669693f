// The period-by-period water balance of the rooted soil.
#pragma once

#include "tav/engine/engine.h"

namespace tav {

void RunWaterBalance(EngineState& e, const StepContext& sc);

// --- The computation, without the run's context ----------------------------------------------

// Start fraction F of the store from the first and last periods: 1 when PETCF * e <= r, 0.7 when
// 0.5 * PETCF * e < r, else 0.2 (r, e: rain and evaporation of periods 1 and 12 together).
float WetStartFraction(float petcf, int rain1, int rain12, int evap1, int evap12);
// Texture shape value of a horizon's texture class: 1.5 below 4, 3.5 at 4, 7.5 above.
float TextureShape(float textureClass);
// K, the rooted depths' weighted shape value, kept between the two horizons' values; with no
// rooted depth, horizon A's value.
float TextureShapeFactor(float ra, float rb, float tA, float tB);
// H%: water on hand as a percentage of the store, 0 to 100. With no store (MAXSTORE 0) it is 100
// when there is water on hand and 0 when there is none.
float WaterOnHandPercent(float h, float maxstore);
// AETCF = (1 - EXP(-K * H% / 100)) / (1 - EXP(-K)); H% / 100 in the limit K -> 0.
float WaterUseFactor(float k, float hPercent);
// The same with `below` = 1 - EXP(-K) worked out already.
float WaterUseFactor(float k, float hPercent, double below);

// Drained depth and runoff of a period with a weekly surplus w > 0 (cm of water).
struct Drainage {
    int16_t dd = 0;      // cm
    int16_t runoff = 0;  // mm
};
Drainage DrainageOf(float w, const EngineState& e);

// Set-up: v, F, MAXSTORE, W0, the depths of 0 made 0.01, the drainable capacities and K. Soil
// values whose stores or capacities lie beyond the single-precision range are a FatalError.
void SetUpWaterBalance(EngineState& e, float days);
// One period p with the store w of its first day: fills the period's results and gives the store
// carried on to the next period. A plant water demand beyond the single-precision range (PETCF
// times EVAP'N) is a FatalError.
float WaterBalancePeriod(EngineState& e, int p, float w);
// Every result of the water balance from the climate inputs, the soil and PETCF = T(19, 21).
// `monthsAverage` runs three passes over the 12 periods; `days` is the period length D.
void ComputeWaterBalance(EngineState& e, bool monthsAverage, float days);

}  // namespace tav
