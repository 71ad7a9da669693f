#include "tav/engine/factors.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "common/arith.h"

namespace tav {

namespace {

// A text's position is its factor number less one, so the order must not change.
constexpr std::array<const char*, 25> kFactorTexts = {"Fact 1. Aeration (class)",
                                                      "Fact 2. Base sat'n (% CEC)",
                                                      "Fact 3. CEC (meq/100g)",
                                                      "Fact 4. Depth (% NLD)",
                                                      "Fact 5. Nitrogen (%)",
                                                      "Fact 6. pH",
                                                      "Fact 7. Phosphorus (avail. P)",
                                                      "Fact 8. Potassium (meq/100g)",
                                                      "Fact 9. Salinity (mS/cm)",
                                                      "Fact10. Slope (deg.)",
                                                      "Fact11. Texture (class)",
                                                      "Fact12. Dayl.plnt clock",
                                                      "Fact13. Dayl.mngmt.view",
                                                      "Fact14. Solar radiation",
                                                      "Fact15. Brief cold",
                                                      "Fact16. Extended cold",
                                                      "Fact17. Heat damage",
                                                      "Fact18. Thermal units",
                                                      "Fact19. Water avail.",
                                                      "Fact20. Seas. w'logging",
                                                      "Fact21. Flooding",
                                                      "Fact22. Wind damage",
                                                      "Fact23. Quality",
                                                      "Fact24. Devel. units",
                                                      "LAST"};

// LR from a rounded rating: 9 - rating, held within the 16-bit range (as ToInt16 of the whole
// number 9 - rating).
int16_t LrOf(int rating) {
    const long lr = 9L - rating;
    return static_cast<int16_t>(lr > 32767 ? 32767 : lr < -32768 ? -32768 : lr);
}

// The LRs of one relationship row already worked out, by the bits of the value rated. A rating
// is a function of the row's breakpoints and ratings, T(f, 1..18), and of the value alone; the
// runs of a batch or a map share their plant and their periods' values repeat from run to run,
// so most LRs are found here rather than by the breakpoint search. A slot is valid for the row
// of its generation only: binding another row starts a new generation.
class RatingMemo {
  public:
    // Readies the memo for relationship f of `e`.
    void Bind(const EngineState& e, int f) {
        const float* row = e.T[static_cast<std::size_t>(f)].data() + 1;
        if (generation_ != 0 && std::memcmp(row_.data(), row, sizeof row_) == 0) return;
        std::memcpy(row_.data(), row, sizeof row_);
        if (++generation_ == 0) {  // wrapped: every slot could look valid again
            slots_.fill(Slot{});
            generation_ = 1;
        }
    }
    // LrOf(RatingAt(e, f, x)) for the row bound last (which must be T(f, .) of `e`).
    int16_t Lr(const EngineState& e, int f, float x) {
        const uint32_t bits = std::bit_cast<uint32_t>(x);
        Slot& s = slots_[(bits * 0x9E3779B1u) >> (32 - kSlotBits)];
        if (s.generation == generation_ && s.bits == bits) return s.lr;
        s.bits = bits;
        s.generation = generation_;
        s.lr = LrOf(RatingAt(e, f, x));
        return s.lr;
    }

  private:
    static constexpr int kSlotBits = 8;
    struct Slot {
        uint32_t bits = 0;
        uint16_t generation = 0;  // 0: empty
        int16_t lr = 0;
    };
    std::array<float, 18> row_{};
    uint16_t generation_ = 0;
    std::array<Slot, std::size_t{1} << kSlotBits> slots_{};
};

// This thread's memo of relationship f, bound to T(f, .) of `e`. Each thread has its own, so
// the runs of a batch's or a map's threads share nothing.
RatingMemo& MemoFor(const EngineState& e, int f) {
    thread_local std::unique_ptr<std::array<RatingMemo, 26>> memos;
    if (!memos) memos = std::make_unique<std::array<RatingMemo, 26>>();
    RatingMemo& m = (*memos)[static_cast<std::size_t>(f)];
    m.Bind(e, f);
    return m;
}

// 9 - T(f, 11), the first rating unchanged, to the nearest integer (halves to even).
int16_t FirstRatingLr(const EngineState& e, int f) {
    return ToInt16(9.0 - static_cast<double>(e.T[f][11]));
}

// Seasonal waterlogging: rated from the drained depth against CRDRDEP where there is a surplus.
void Waterlogging(EngineState& e, int f) {
    if (e.crdrdep == 0) e.crdrdep = Kf(0.01);
    const double crdrdep = e.crdrdep;
    int r = 0;  // the rating at 7, worked out for the first period that needs it
    bool rated = false;
    for (int p = 1; p <= 12; ++p) {
        const double dd = e.dd[p];
        if (dd > crdrdep || e.surplus[p] == 0) {
            e.L[f][p] = FirstRatingLr(e, f);
        } else {
            if (!rated) {
                r = RatingAt(e, f, 7.0f);
                rated = true;
            }
            const float w = Keep((9.0 - r) * dd / crdrdep + r);
            const int wi = IntDown(static_cast<double>(w) + static_cast<double>(Kf(0.05)));
            e.L[f][p] = ToInt16(9.0 - wi);
        }
    }
}

// Flooding: the first rating where the period is not flooded, the relationship otherwise.
void Flooding(EngineState& e, int f) {
    for (int p = 1; p <= 12; ++p) {
        if (e.fl[p] == 0) {
            e.L[f][p] = FirstRatingLr(e, f);
        } else {
            if (e.T[f][2] == 0) e.T[f][2] = Kf(0.01);
            e.L[f][p] = MemoFor(e, f).Lr(e, f, e.V[p]);
        }
    }
}

}  // namespace

const char* FactorCatalogueText(int f) {
    if (f < 1 || f > static_cast<int>(kFactorTexts.size())) return "";
    return kFactorTexts[static_cast<std::size_t>(f - 1)];
}

void LoadFactorNames(EngineState& e) {
    for (std::size_t i = 0; i < kFactorTexts.size(); ++i) e.factorNames[i + 1] = kFactorTexts[i];
    e.factorNamesLoaded = true;
}

int RatingAt(const EngineState& e, int f, float x) {
    if (f < 1 || f > 25) return 0;
    const auto& t = e.T[f];
    const double xv = x;
    double result = t[18];  // above eight breakpoints without an end mark: the eighth rating
    for (int k = 1; k <= 8; ++k) {
        const double xk = t[k];
        if (xv < xk && k == 1) {
            result = t[11];
            break;
        }
        if (xk == 999) {
            result = t[k + 9];
            break;
        }
        if (xv == xk) {
            result = t[k + 10];
            break;
        }
        if (xv < xk) {
            const double xp = t[k - 1];
            const double yp = t[k + 9];
            const double yk = t[k + 10];
            result = yp + (yk - yp) * (xv - xp) / (xk - xp);
            break;
        }
    }
    return IntUp(result);
}

void RateFactorCalendar(EngineState& e, int f) {
    if (f < 1 || f > 25) return;
    const int f0 = f;
    e.climatePassFlag = false;
    const int qf = ServedQualityFactor(e.qf);
    for (;;) {
        if (f0 == 20) {
            Waterlogging(e, f);
        } else if (f0 == 21) {
            Flooding(e, f);
        } else {
            RatingMemo& memo = MemoFor(e, f);
            for (int p = 1; p <= 12; ++p) e.L[f][p] = memo.Lr(e, f, e.V[p]);
        }
        if (!e.climatePassFlag && qf == f && f != 1) {
            f = 23;
            e.climatePassFlag = true;
            continue;
        }
        return;
    }
}

}  // namespace tav
