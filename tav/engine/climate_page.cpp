/*
 * Loads the climate of a run and computes its climate page in a fixed order. The day-length
 * factors come first because the development units are scaled by them, and the water balance comes
 * last. The steps pass their results on through EngineState, with V as the input row of the
 * day-length ratings.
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

std::string climateFilePath(const ChainContext& context, const std::string& climateName) {
    return "CLIMATES/" + context.periodDirectory + "/" + context.climateDataKind + "/" +
           climateName;
}

float runDaysPerPeriod(const ChainContext& context) {
    // Written as a negation so that a NaN period length is refused too.
    if (!(context.daysPerPeriod > 0)) {
        const std::string why = "the climate file type gives no period length (days per period " +
                                numberText(context.daysPerPeriod) + ")";
        throw FatalError(why, "", 0, why);
    }
    return context.daysPerPeriod;
}

void ReadClimateFile(EngineState& e, RunContext& run) {
    const StepContext sc = run.steps();
    // Cleared first, so a read that fails does not leave the site name of an earlier run.
    e.climateSiteName.clear();
    ApplyClimateInput(e, run.context, LoadClimateInput(std::string(sc.climatePath)));
}

void ComputeClimatePage(EngineState& e, const StepContext& sc) {
    const float days = runDaysPerPeriod(sc.context);
    e.evapAsRead = e.evap;  // the water balance makes an EVAP'N of 0 into 1
    screenLine(sc, "Entering CLIMATE sub-routines");
    screenLine(sc, "Writing CLIMATE inputs");

    for (int p = 1; p <= 12; ++p) e.V[p] = e.daylength[p];
    RateFactorCalendar(e, 12);
    // L is 9 minus a rating, so this is the rating over 9: an L of 3 gives 6 / 9, about 0.67, and
    // an L of 0 gives 1.
    for (int p = 1; p <= 12; ++p) e.dlfPc[p] = keep((9 - double(e.L[12][p])) / 9);
    for (int p = 1; p <= 12; ++p) e.V[p] = e.daylength[p];
    RateFactorCalendar(e, 13);
    for (int p = 1; p <= 12; ++p) e.dlfMan[p] = keep((9 - double(e.L[13][p])) / 9);

    screenLine(sc, "Using development sub-routine");
    RunDevelopmentUnits(e, sc);
    e.periodOptimum = optimumPerPeriod(e.T[18][21], days);

    screenLine(sc, "Using water balance sub-routine");
    RunWaterBalance(e, sc);
}

}  // namespace tav
