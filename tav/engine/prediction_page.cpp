/*
 * Turns a run's climate values into LRs per period and then into growing seasons.
 * ComputeLrCalendar fills rows of e.L, ComputeGlrs takes each period's highest LR from them into
 * e.glr, and ComputeSeasons adds up e.du from each of twelve starts to find LGS and OVLR. They
 * share one EngineState and must run in that order, since the later steps read what the earlier
 * ones left there.
 */
#include "tav/engine/prediction_page.h"

#include <algorithm>
#include <string>

#include "common/arith.h"
#include "formats/phase_file.h"
#include "tav/engine/development_units.h"
#include "tav/engine/factors.h"
#include "tav/engine/soil.h"

namespace tav {

namespace {

// Factors whose LRs make up a period's GLR, besides SOILGLR.
constexpr int kGlrFactors[] = {14, 15, 16, 17, 19, 20, 21, 22, 24};

template <typename Values>
void SetValues(EngineState& e, const Values& values) {
    for (int p = 1; p <= 12; ++p) e.V[p] = static_cast<float>(values[p]);
}

}  // namespace

// With TMIN 5, RAIN 60, EVAP 100 and height 0.5 the period is dry (60 is below 70), giving 5 - 3 +
// 1 = 3. The cap of TMIN + 2 takes hold once height passes 2.5.
float ExtendedColdValue(int tmin, int rain, int evap, int windav, float height) {
    const bool dry = static_cast<double>(rain) < static_cast<double>(Kf(0.7)) * evap;
    if (!dry && windav >= 20) return static_cast<float>(tmin);
    return Keep(std::min(tmin - 3 + 2.0 * height, tmin + 2.0));
}

float HeatDamageValue(int tmax, int tmin, float heatSwitch) {
    if (heatSwitch == 1) return static_cast<float>(tmax);
    return Keep((static_cast<double>(tmax) + tmin) / 2);
}

void ComputeLrCalendar(EngineState& e, const StepContext& sc) {
    ProgressLine(sc, "Creating calendar of LRs x factors");
    // Nothing else writes the catalogue, so loading it once is loading it every run.
    if (!e.factorNamesLoaded) LoadFactorNames(e);
    for (int p = 1; p <= 12; ++p) e.L[1][p] = e.soilGlr;

    // e.V is one shared buffer, so each fill has to stay ahead of the rating call it serves;
    // swapping them would rate a factor on another's values.
    SetValues(e, e.solar);
    RateFactorCalendar(e, 14);
    SetValues(e, e.tlowest);
    RateFactorCalendar(e, 15);
    const float height = e.T[15][22];
    for (int p = 1; p <= 12; ++p)
        e.V[p] = ExtendedColdValue(e.tmin[p], e.rain[p], e.evap[p], e.windav[p], height);
    RateFactorCalendar(e, 16);
    for (int p = 1; p <= 12; ++p) e.V[p] = HeatDamageValue(e.tmax[p], e.tmin[p], e.T[17][22]);
    RateFactorCalendar(e, 17);

    SetValues(e, e.pwateravail);
    RateFactorCalendar(e, 19);
    SetValues(e, e.dd);
    RateFactorCalendar(e, 20);
    SetValues(e, e.fl);
    RateFactorCalendar(e, 21);
    SetValues(e, e.windex);
    RateFactorCalendar(e, 22);

    const int qf = ServedQualityFactor(e.qf);
    if (qf >= 1 && qf <= 11) {
        if (ComputeSoilQuality(e, sc, qf) != SoilOutcome::Continue) return;  // soilStopFlag set
    } else if (qf == 18) {
        RunDevelopmentQuality(e, sc);
    }
    ProgressLine(sc, "Finding period GLRs and determining LGSs and OVLRs");
}

void ComputeGlrs(EngineState& e, const StepContext& sc) {
    if (e.soilStopFlag) return;  // the quality pass ended the run
    // The highest LR decides: 2, 5 and 3 give a GLR of 5. The quality row 23 is not in kGlrFactors
    // and does not count.
    for (int p = 1; p <= 12; ++p) {
        int16_t g = e.L[1][p];
        for (int f : kGlrFactors) g = std::max(g, e.L[f][p]);
        e.glr[p] = g;
    }
    if (sc.settings.phaseCount > 0) e.phaseLines.push_back(PhaseLine("GLR ", e.glr));
}

void ComputeSeasons(EngineState& e, const StepContext& sc) {
    if (e.soilStopFlag) return;
    const bool averageMonths = sc.settings.climateKind == 2;
    const double sumdu = e.sumdu;
    for (int s = 1; s <= 12; ++s) {
        int p = s - 1;
        long duacc = 0;  // wide enough for 120 periods of any 16-bit DU
        long g = 0;
        int m = 0;
        int n = 0;
        float lgs = 88;
        int16_t ovlr = 88;  // neither death nor SUMDU within 120 periods: treated as run out
        for (int step = 0; step < 120; ++step) {
            ++p;
            ++n;
            // Only climate kind 2 wraps round to period 1, for up to 120 periods; otherwise a
            // season from start 11 has just periods 11 and 12 in which to reach SUMDU.
            if (!averageMonths && p >= 13) break;  // ran out of periods: 88
            if (p > 12) p -= 12;
            const int glr = e.glr[p];
            // A GLR of exactly 9 ends the season at once; one above 9 shows only through m, when
            // SUMDU is reached.
            if (glr == 9) {
                ovlr = 9;
                lgs = 99;
                break;
            }
            duacc += e.du[p];
            g += glr;
            m = std::max(m, glr);
            if (static_cast<double>(duacc) < sumdu) continue;
            if (m >= 9) {
                ovlr = ToInt16(m);
                lgs = 99;
                break;
            }
            ovlr = ToInt16(IntUp(static_cast<double>(g) / n));
            // The last period counts only for the share it needed: SUMDU 1000 at 300 DU a period
            // gives 1200 after four, so LGS is 4 - 200 / 300, about 3.33. The test for zero DU
            // keeps it from being a divisor.
            if (static_cast<double>(duacc) == sumdu || e.du[p] == 0)
                lgs = static_cast<float>(n);
            else
                lgs = Keep(n - (static_cast<double>(duacc) - sumdu) / e.du[p]);
            break;
        }
        e.lgs[s] = lgs;
        e.ovlr[s] = ovlr;
    }
    if (sc.settings.phaseCount > 0) e.phaseLines.push_back(PhaseLine("LGS ", e.lgs));
}

void FinishOutcome(EngineState& e, const StepContext& sc) {
    if (e.soilStopFlag) return;
    ProgressLine(sc, "Writing final outcome ...................");
    if (e.sumdu == 9999) return;
    if (sc.settings.phaseCount > 0) e.phaseLines.push_back(PhaseSumLine(e.sumdu));
}

}  // namespace tav
