// Thermal units, development units and their ratings (factors 18 and 24).
#pragma once

#include <cstdint>

#include "tav/engine/engine.h"

namespace tav {

// Fills TU, DU, L(18, .) and L(24, .), and in a phase sequence keeps the DU line.
void RunDevelopmentUnits(EngineState& e, const StepContext& sc);
// The same steps with the cardinal temperatures of the quality relationship; fills L(23, .) only.
void RunDevelopmentQuality(EngineState& e, const StepContext& sc);

// --- The computation, without the run's files ------------------------------------------------

// Cardinal temperatures TA, TB, TC, TD as the day parts use them: TB = TA + 0.01 when TA = TB,
// TC = TD + 0.01 when TC = TD (working values; the relationship table keeps its own).
struct Cardinals {
    float ta = 0, tb = 0, tc = 0, td = 0;
};
Cardinals WorkingCardinals(float ta, float tb, float tc, float td);
// Response of one day part at temperature t: 0, the rising limb, 1, the falling limb, 0.
double DayPartResponse(const Cardinals& k, float t);
// Daily thermal units u (0 to 10) of a day with these mean extremes.
float DailyThermalUnits(const Cardinals& k, int tmax, int tmin);
// A period total INT(daily * days + 0.5), held within the 16-bit range.
int16_t PeriodTotal(float daily, float days);
// A period total brought to a week: total * 7 / days.
float WeeklyAmount(int16_t total, float days);

// The fixed rating line against the optimum OPTDU (0 read as 50).
struct RatingLine {
    float optdu = 50;
    float r70 = 5;  // rating at 70 units a week
    float m = 0;    // slope above the optimum
    float c = 9;    // intercept above the optimum
};
RatingLine RatingLineFor(float optdu);
// The rating of a weekly amount z: INT(rating + 0.5), kept within 0 to 9.
int WeeklyRating(const RatingLine& line, float z);

// INT(OPTDU x D / 7), the optimum of a period (OPTDU 0 read as 50).
float OptimumPerPeriod(float optdu, float days);

// Fills TU, DU, L(18, .) and L(24, .) from the cardinals T(18, 1..4), or in the quality pass
// L(23, .) from T(23, 1..4) alone. `days` is the period length D (30, 10 or 7). An OPTDU whose
// optimum lies beyond the single-precision range is a FatalError.
void ComputeDevelopmentUnits(EngineState& e, float days, bool qualityPass);

}  // namespace tav
