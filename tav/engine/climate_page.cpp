/*
 * Works out the climate part of a run in a fixed order: the day-length factors, then the
 * development units, which multiply by dlfPc, then the water balance.
 */
#include "tav/engine/climate_page.h"

#include "common/arith.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "tav/engine/climate_input.h"
#include "tav/engine/development_units.h"
#include "tav/engine/factors.h"
#include "tav/engine/water_balance.h"

namespace tav {

float RunDaysPerPeriod(const RunSettings& settings) {
    // Negated so that a NaN length is refused along with zero and negative ones.
    if (!(settings.daysPerPeriod > 0)) {
        const std::string why = "the climate file type gives no period length (days per period " +
                                NumberText(settings.daysPerPeriod) + ")";
        throw FatalError(why, "", 0, why);
    }
    return settings.daysPerPeriod;
}

void ComputeClimatePage(EngineState& e, const StepContext& sc) {
    const float days = RunDaysPerPeriod(sc.settings);
    e.evapAsRead = e.evap;  // the water balance makes an EVAP'N of 0 into 1
    ProgressLine(sc, "Entering CLIMATE sub-routines");
    ProgressLine(sc, "Writing CLIMATE inputs");

    for (int p = 1; p <= 12; ++p) e.V[p] = e.daylength[p];
    RateFactorCalendar(e, 12);
    // Turns a rating into a multiplier: 0 gives 1, 3 gives 0.67 and 9 gives 0.
    for (int p = 1; p <= 12; ++p) e.dlfPc[p] = Keep((9 - double(e.L[12][p])) / 9);
    for (int p = 1; p <= 12; ++p) e.V[p] = e.daylength[p];
    RateFactorCalendar(e, 13);
    for (int p = 1; p <= 12; ++p) e.dlfMan[p] = Keep((9 - double(e.L[13][p])) / 9);

    ProgressLine(sc, "Using development sub-routine");
    RunDevelopmentUnits(e, sc);
    // OPTDU 50 with 30 days gives 50 x 30 / 7 = 214.3, floored to 214.
    e.periodOptimum = OptimumPerPeriod(e.T[18][21], days);

    ProgressLine(sc, "Using water balance sub-routine");
    RunWaterBalance(e, sc);
}

}  // namespace tav
