#include "tav/engine/development_units.h"

#include <algorithm>
#include <cmath>

#include "common/arith.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "formats/phase_file.h"
#include "tav/engine/climate_page.h"

namespace tav {

namespace {

// The four parts of the day: the hours of each; their temperatures follow from TMAX and TMIN.
constexpr int kPartHours[4] = {5, 8, 8, 3};

int16_t clampInt16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

Cardinals workingCardinals(float ta, float tb, float tc, float td) {
    Cardinals k{ta, tb, tc, td};
    if (k.ta == k.tb) k.tb = keep(double(k.ta) + double(kf(0.01)));
    if (k.tc == k.td) k.tc = keep(double(k.td) + double(kf(0.01)));
    return k;
}

double dayPartResponse(const Cardinals& k, float t) {
    // Each limb is reached only inside its own interval, so neither divides by a zero width.
    if (t <= k.ta) return 0;
    if (t <= k.tb) return (double(t) - k.ta) / (double(k.tb) - k.ta);
    if (t <= k.tc) return 1;
    if (t <= k.td) return (double(k.td) - t) / (double(k.td) - k.tc);
    return 0;
}

float dailyThermalUnits(const Cardinals& k, int tmax, int tmin) {
    const double range = double(tmax) - tmin;
    const float temps[4] = {
        static_cast<float>(tmin),
        keep(tmin + range / 3),
        keep(tmin + range * double(kf(2.0 / 3.0))),
        static_cast<float>(tmax),
    };
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        float g = keep(dayPartResponse(k, temps[i]));
        g = keep(double(g) * kPartHours[i]);
        sum += g;
    }
    return keep(sum * 10 / 24);
}

int16_t periodTotal(float daily, float days) {
    return clampInt16(intUp(double(daily) * days));
}

float weeklyAmount(int16_t total, float days) {
    if (!(days > 0)) return 0;
    return keep(double(total) * 7 / days);
}

RatingLine ratingLineFor(float optdu) {
    RatingLine line;
    line.optdu = optdu == 0 ? 50.0f : optdu;
    line.r70 = keep(9 - (70 - double(line.optdu)) * double(kf(0.2)));
    // r70 is 9 only when OPTDU is 70 (or so near it that the slope is nil anyway).
    line.m = line.r70 == 9 ? 0.0f : keep((9 - double(line.r70)) / (double(line.optdu) - 70));
    line.c = keep(9 - double(line.m) * line.optdu);
    return line;
}

int weeklyRating(const RatingLine& line, float z) {
    double rating = double(z) <= double(line.optdu) ? 8 * double(z) / line.optdu + 1
                                                    : double(line.m) * z + line.c;
    return std::clamp(intUp(rating), 0, 9);
}

float optimumPerPeriod(float optdu, float days) {
    return keep(std::floor(double(ratingLineFor(optdu).optdu) * days / 7));
}

void ComputeDevelopmentUnits(EngineState& e, float days, bool qualityPass) {
    const int g = qualityPass ? 23 : 18;
    const Cardinals k = workingCardinals(e.T[g][1], e.T[g][2], e.T[g][3], e.T[g][4]);
    const RatingLine line = ratingLineFor(e.T[18][21]);
    if (!std::isfinite(optimumPerPeriod(e.T[18][21], days)) || !std::isfinite(line.c))
        throw FatalError("OPTDU (" + numberWord(e.T[18][21]) +
                         ") is too large for the development units");
    for (int p = 1; p <= 12; ++p) {
        const float u = dailyThermalUnits(k, e.tmax[p], e.tmin[p]);
        const float d = keep(double(e.dlfPc[p]) * u);
        const int16_t tu = periodTotal(u, days);
        const int16_t du = periodTotal(d, days);
        const float x = weeklyAmount(tu, days);
        e.L[g][p] = static_cast<int16_t>(9 - weeklyRating(line, x));
        if (!qualityPass) {
            e.tu[p] = tu;
            e.du[p] = du;
            const float y = weeklyAmount(du, days);
            e.L[24][p] = static_cast<int16_t>(9 - weeklyRating(line, y));
        }
    }
}

void RunDevelopmentUnits(EngineState& e, const StepContext& sc) {
    try {
        ComputeDevelopmentUnits(e, runDaysPerPeriod(sc.settings), false);
    } catch (const FatalError& err) {
        const std::string plant(sc.plantPath);
        throw FatalError(plant + ": " + err.what(), plant, 0, err.what());
    }
    if (sc.settings.phaseCount > 0) e.phaseLines.push_back(phaseLine("DU ", e.du));
}

void RunDevelopmentQuality(EngineState& e, const StepContext& sc) {
    try {
        ComputeDevelopmentUnits(e, runDaysPerPeriod(sc.settings), true);
    } catch (const FatalError& err) {
        const std::string plant(sc.plantPath);
        throw FatalError(plant + ": " + err.what(), plant, 0, err.what());
    }
}

}  // namespace tav
