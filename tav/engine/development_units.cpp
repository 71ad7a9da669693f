#include "tav/engine/development_units.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "common/arith.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "formats/phase_file.h"
#include "tav/engine/climate_page.h"

namespace tav {

namespace {

// The four parts of the day: the hours of each; their temperatures follow from TMAX and TMIN.
constexpr int kPartHours[4] = {5, 8, 8, 3};

int16_t ClampInt16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// What a period's units come to. TU and the first LR follow from TMAX and TMIN, DU and the
// second LR from them and DLFACTOR-pc.
struct PeriodUnits {
    int16_t tu = 0, du = 0;
    int16_t lr = 0;       // L(18, p), or L(23, p) in the quality pass
    int16_t unitsLr = 0;  // L(24, p)
};

// The units of periods already worked out, by TMAX, TMIN and the bits of DLFACTOR-pc: they are a
// function of those and of what the plant gives (the cardinal temperatures, OPTDU) and the period
// length alone, and the runs of a batch or a map share their plant while their periods'
// temperatures repeat. A slot is valid for the plant values of its generation only.
class UnitsMemo {
  public:
    // Readies the memo for the cardinals of relationship g of `e`, its OPTDU and `days`.
    void Bind(const EngineState& e, int g, float days) {
        const auto& t = e.T[static_cast<std::size_t>(g)];
        const std::array<uint32_t, 6> key = {
            std::bit_cast<uint32_t>(t[1]),        std::bit_cast<uint32_t>(t[2]),
            std::bit_cast<uint32_t>(t[3]),        std::bit_cast<uint32_t>(t[4]),
            std::bit_cast<uint32_t>(e.T[18][21]), std::bit_cast<uint32_t>(days)};
        if (generation_ != 0 && key == key_) return;
        key_ = key;
        if (++generation_ == 0) {  // wrapped: every slot could look valid again
            slots_.fill(Slot{});
            generation_ = 1;
        }
    }
    // The slot of a period's values: valid when `found` says so, else the caller fills it.
    struct Lookup {
        PeriodUnits* units;
        bool found;
    };
    Lookup Find(int16_t tmax, int16_t tmin, float dlfPc) {
        const uint32_t temps = (uint32_t(uint16_t(tmax)) << 16) | uint16_t(tmin);
        const uint32_t dlf = std::bit_cast<uint32_t>(dlfPc);
        const uint64_t key = (uint64_t(temps) << 32) | dlf;
        Slot& s = slots_[(key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
        if (s.generation == generation_ && s.temps == temps && s.dlf == dlf)
            return {&s.units, true};
        s.temps = temps;
        s.dlf = dlf;
        s.generation = generation_;
        return {&s.units, false};
    }

  private:
    static constexpr int kSlotBits = 8;
    struct Slot {
        uint32_t temps = 0, dlf = 0;
        uint16_t generation = 0;  // 0: empty
        PeriodUnits units;
    };
    std::array<uint32_t, 6> key_{};
    uint16_t generation_ = 0;
    std::array<Slot, std::size_t{1} << kSlotBits> slots_{};
};

// This thread's memo of the units (the quality pass has its own), bound to the run's plant
// values. Each thread has its own, so the runs of a batch's or a map's threads share nothing.
UnitsMemo& MemoFor(const EngineState& e, bool qualityPass, float days) {
    thread_local std::unique_ptr<std::array<UnitsMemo, 2>> memos;
    if (!memos) memos = std::make_unique<std::array<UnitsMemo, 2>>();
    UnitsMemo& m = (*memos)[qualityPass ? 1 : 0];
    m.Bind(e, qualityPass ? 23 : 18, days);
    return m;
}

}  // namespace

Cardinals WorkingCardinals(float ta, float tb, float tc, float td) {
    Cardinals k{ta, tb, tc, td};
    if (k.ta == k.tb) k.tb = Keep(double(k.ta) + double(Kf(0.01)));
    if (k.tc == k.td) k.tc = Keep(double(k.td) + double(Kf(0.01)));
    return k;
}

double DayPartResponse(const Cardinals& k, float t) {
    // Each limb is reached only inside its own interval, so neither divides by a zero width.
    if (t <= k.ta) return 0;
    if (t <= k.tb) return (double(t) - k.ta) / (double(k.tb) - k.ta);
    if (t <= k.tc) return 1;
    if (t <= k.td) return (double(k.td) - t) / (double(k.td) - k.tc);
    return 0;
}

float DailyThermalUnits(const Cardinals& k, int tmax, int tmin) {
    const double range = double(tmax) - tmin;
    const float temps[4] = {
        static_cast<float>(tmin),
        Keep(tmin + range / 3),
        Keep(tmin + range * double(Kf(2.0 / 3.0))),
        static_cast<float>(tmax),
    };
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        float g = Keep(DayPartResponse(k, temps[i]));
        g = Keep(double(g) * kPartHours[i]);
        sum += g;
    }
    return Keep(sum * 10 / 24);
}

int16_t PeriodTotal(float daily, float days) {
    return ClampInt16(IntUp(double(daily) * days));
}

float WeeklyAmount(int16_t total, float days) {
    if (!(days > 0)) return 0;
    return Keep(double(total) * 7 / days);
}

RatingLine RatingLineFor(float optdu) {
    RatingLine line;
    line.optdu = optdu == 0 ? 50.0f : optdu;
    line.r70 = Keep(9 - (70 - double(line.optdu)) * double(Kf(0.2)));
    // r70 is 9 only when OPTDU is 70 (or so near it that the slope is nil anyway).
    line.m = line.r70 == 9 ? 0.0f : Keep((9 - double(line.r70)) / (double(line.optdu) - 70));
    line.c = Keep(9 - double(line.m) * line.optdu);
    return line;
}

int WeeklyRating(const RatingLine& line, float z) {
    double rating = double(z) <= double(line.optdu) ? 8 * double(z) / line.optdu + 1
                                                    : double(line.m) * z + line.c;
    return std::clamp(IntUp(rating), 0, 9);
}

float OptimumPerPeriod(float optdu, float days) {
    return Keep(std::floor(double(RatingLineFor(optdu).optdu) * days / 7));
}

void ComputeDevelopmentUnits(EngineState& e, float days, bool qualityPass) {
    const int g = qualityPass ? 23 : 18;
    const Cardinals k = WorkingCardinals(e.T[g][1], e.T[g][2], e.T[g][3], e.T[g][4]);
    const RatingLine line = RatingLineFor(e.T[18][21]);
    if (!std::isfinite(OptimumPerPeriod(e.T[18][21], days)) || !std::isfinite(line.c))
        throw FatalError("OPTDU (" + NumberWord(e.T[18][21]) +
                         ") is too large for the development units");
    UnitsMemo& memo = MemoFor(e, qualityPass, days);
    for (int p = 1; p <= 12; ++p) {
        // The quality pass reads nothing of DLFACTOR-pc.
        const auto [units, found] = memo.Find(e.tmax[p], e.tmin[p], qualityPass ? 0 : e.dlfPc[p]);
        if (!found) {
            const float u = DailyThermalUnits(k, e.tmax[p], e.tmin[p]);
            units->tu = PeriodTotal(u, days);
            units->lr = static_cast<int16_t>(9 - WeeklyRating(line, WeeklyAmount(units->tu, days)));
            if (!qualityPass) {
                const float d = Keep(double(e.dlfPc[p]) * u);
                units->du = PeriodTotal(d, days);
                units->unitsLr =
                    static_cast<int16_t>(9 - WeeklyRating(line, WeeklyAmount(units->du, days)));
            }
        }
        e.L[g][p] = units->lr;
        if (!qualityPass) {
            e.tu[p] = units->tu;
            e.du[p] = units->du;
            e.L[24][p] = units->unitsLr;
        }
    }
}

void RunDevelopmentUnits(EngineState& e, const StepContext& sc) {
    try {
        ComputeDevelopmentUnits(e, RunDaysPerPeriod(sc.settings), false);
    } catch (const FatalError& err) {
        const std::string plant(sc.plantPath);
        throw FatalError(plant + ": " + err.what(), plant, 0, err.what());
    }
    if (sc.settings.phaseCount > 0) e.phaseLines.push_back(PhaseLine("DU ", e.du));
}

void RunDevelopmentQuality(EngineState& e, const StepContext& sc) {
    try {
        ComputeDevelopmentUnits(e, RunDaysPerPeriod(sc.settings), true);
    } catch (const FatalError& err) {
        const std::string plant(sc.plantPath);
        throw FatalError(plant + ": " + err.what(), plant, 0, err.what());
    }
}

}  // namespace tav
