#include "tav/engine/soil.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/arith.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "tav/engine/factors.h"

namespace tav {

namespace {

// Degrees to radians as the soil step has always converted the slope: the float nearest 3.142/180.
constexpr float kSlopeToRadians = Kf(3.142 / 180.0);

constexpr const char* kTextureError = "Error in texture LR routine : value apparently < x";

// The rating of one horizon's texture class read from relationship g by class, without
// interpolation. A class of 0 gives no rating (nullopt); a class below a breakpoint it does not
// match stops the program; a class above eight breakpoints without an end mark takes the rating
// of the eighth.
std::optional<float> TextureRating(const EngineState& e, const StepContext& sc, int g, float cls) {
    if (cls == 0) return std::nullopt;
    const auto& t = e.T[g];
    for (int k = 1; k <= 8; ++k) {
        const float xk = t[k];
        if (xk == 999) return t[k + 9];
        if (cls == xk) return t[k + 10];
        if (cls > xk) continue;
        ProgressLine(sc, kTextureError);
        const std::string soil(sc.soilPath);
        const std::string cause = "texture class " + TrimRight(NumberText(cls)).substr(1) +
                                  " of soil file " + soil + " matches no breakpoint of " +
                                  "relationship " + std::to_string(g) + " in " +
                                  std::string(sc.plantPath);
        throw FatalError(std::string(kTextureError) + " (" + cause + ")", soil, 0,
                         std::string(kTextureError) + " (" + cause + ")");
    }
    return t[18];
}

// The horizon LR from its rating; a horizon without a rating has no texture limitation.
int16_t HorizonLr(const std::optional<float>& rating) {
    if (!rating) return 0;
    return ToInt16(9.0 - ToInt16(*rating));
}

void EarlyStop(EngineState& e, const StepContext& sc, SoilOutcome stop) {
    e.soilStopFlag = 1;
    if (sc.observer) sc.observer->SoilStop(stop);
}

// Texture steps 1 to 8 with relationship g and rooting limit rd: the texture LR, RA and RB, or an
// early stop.
SoilOutcome RateTexture(EngineState& e, const StepContext& sc, int g, float rd, int16_t& lr) {
    const int16_t lra0 = HorizonLr(TextureRating(e, sc, g, e.S[34]));
    const int16_t lrb0 = HorizonLr(TextureRating(e, sc, g, e.S[35]));
    const bool aPresent = e.S[31] > 0;
    const bool bPresent = e.S[32] > 0;
    if (!aPresent && !bPresent) {
        EarlyStop(e, sc, SoilOutcome::NoSoilHorizons);
        return SoilOutcome::NoSoilHorizons;
    }
    const int16_t lra = aPresent ? lra0 : 0;
    const int16_t lrb = bPresent ? lrb0 : 0;
    if (lra >= 8) {
        EarlyStop(e, sc, SoilOutcome::TextureTooHard);
        return SoilOutcome::TextureTooHard;
    }
    float t;
    if (rd <= e.DAv) {
        t = lra;
        e.RA = rd;
        e.RB = 0;
    } else if (lrb >= 8) {
        t = lra;
        e.RA = e.DAv;
        e.RB = 0;
    } else if (lra == lrb) {
        t = lra;
        e.RA = e.DAv;
        e.RB = Keep(static_cast<double>(rd) - e.DAv);
    } else {
        e.RA = e.DAv;
        e.RB = Keep(static_cast<double>(rd) - e.RA);
        // rd > DAv here, so rd is above 0 whenever the depths are not negative.
        t = rd > 0
                ? Keep(static_cast<double>(lra) * e.RA / rd + static_cast<double>(lrb) * e.RB / rd)
                : static_cast<float>(lra);
    }
    lr = ToInt16(IntUp(t));
    return SoilOutcome::Continue;
}

}  // namespace

const char* SoilStopMessage(SoilOutcome stop) {
    return stop == SoilOutcome::NoSoilHorizons ? "No soil horizons. Ceasing here."
                                               : "Texture too hard for root entry.  Ceasing here.";
}

void ApplySoil(EngineState& e, const ParsedSoil& soil, const StepContext& sc) {
    if (soil.siteName) e.soilSiteName = *soil.siteName;
    if (soil.error) std::rethrow_exception(soil.error);
    // S(4) holds the depth as a percentage of NLD after the last run; a file without item 4
    // keeps the depth in centimetres that the earlier file gave, not that percentage.
    e.S[4] = e.soilDepthAsRead;
    for (const auto& [item, value] : soil.items) e.S[static_cast<std::size_t>(item)] = value;

    if (!(e.nld > 0)) {
        const std::string plant(sc.plantPath);
        const std::string why =
            "the non-limiting rooting depth NLD (parameter 1 of relationship 4) is" +
            NumberText(e.nld) + "; it must be above 0 to rate the soil depth";
        throw FatalError(plant + ": " + why, plant, e.nldLine, why);
    }
    e.soilDepthAsRead = e.S[4];
    e.c = Keep(std::cos(static_cast<double>(e.S[10]) * kSlopeToRadians));
    // A slope of 90 degrees has no vertical depth: a cosine of 0 or below would make every depth
    // infinite or negative.
    if (!(e.c > 0)) {
        const std::string why = "the slope (item 10) of" + NumberText(e.S[10]) +
                                " degrees leaves no vertical soil depth (the cosine of the slope "
                                "is not above 0)";
        throw FatalError(soil.path + ": " + why, soil.path, soil.slopeLine, why);
    }
    const double c = e.c;
    e.depthOverC = Keep(e.S[4] / c);
    e.Dv = static_cast<float>(IntUp(e.depthOverC));
    e.DAv = static_cast<float>(IntUp(e.S[31] / c));
    e.DBv = static_cast<float>(IntUp(e.S[32] / c));
    e.DIv = static_cast<float>(IntUp(e.S[33] / c));
    e.S[4] = static_cast<float>(IntUp(static_cast<double>(e.depthOverC) * 100 / e.nld));

    ProgressLine(sc, "Estimating SOIL limitation ratings (LRs 0-9)");
}

SoilOutcome ComputeSoilRatings(EngineState& e, const StepContext& sc) {
    e.DAshown = e.DAv;
    e.DBshown = e.DBv;
    e.DIshown = e.DIv;
    for (int f = 1; f <= 10; ++f) {
        const float x = f == 4 ? Keep(static_cast<double>(e.Dv) * 100 / e.nld) : e.S[f];
        e.soilLr[f] = ToInt16(9.0 - RatingAt(e, f, x));
    }

    e.soilStopFlag = 0;
    e.RD = std::min(e.potentialRootingDepth, e.Dv);
    int16_t texture = 0;
    const SoilOutcome outcome = RateTexture(e, sc, 11, e.RD, texture);
    if (outcome != SoilOutcome::Continue) return outcome;
    e.soilLr[11] = texture;

    e.soilGlr = 0;
    for (int f = 1; f <= 11; ++f) e.soilGlr = std::max(e.soilGlr, e.soilLr[f]);
    return SoilOutcome::Continue;
}

SoilOutcome ComputeSoilQuality(EngineState& e, const StepContext& sc, int qf) {
    if (qf < 1 || qf > 11) return SoilOutcome::Continue;
    e.soilPassFlag = true;
    if (qf <= 10) {
        e.soilLr[23] = ToInt16(9.0 - RatingAt(e, 23, e.S[qf]));
    } else {
        int16_t lr = 0;
        const SoilOutcome outcome = RateTexture(e, sc, 23, e.potentialRootingDepth, lr);
        if (outcome != SoilOutcome::Continue) return outcome;
        e.soilLr[23] = lr;
    }
    for (int p = 1; p <= 12; ++p) e.L[23][p] = e.soilLr[23];
    return SoilOutcome::Continue;
}

}  // namespace tav
