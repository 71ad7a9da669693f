#include "tav/engine/soil.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "tav/engine/factors.h"

namespace tav {

namespace {

// Degrees to radians as the soil step has always converted the slope: the float nearest 3.142/180.
constexpr float kSlopeToRadians = kf(3.142 / 180.0);

constexpr const char* kTextureError = "Error in texture LR routine : value apparently < x";

bool startsWith(const std::string& s, const char* prefix) {
    return midText(s, 1, std::char_traits<char>::length(prefix)) == prefix;
}

// The rating of one horizon's texture class read from relationship g by class, without
// interpolation. A class of 0 gives no rating (nullopt); a class below a breakpoint it does not
// match stops the program; a class above eight breakpoints without an end mark takes the rating
// of the eighth.
std::optional<float> textureRating(const EngineState& e, RunContext& run, int g, float cls) {
    if (cls == 0) return std::nullopt;
    const auto& t = e.T[g];
    for (int k = 1; k <= 8; ++k) {
        const float xk = t[k];
        if (xk == 999) return t[k + 9];
        if (cls == xk) return t[k + 10];
        if (cls > xk) continue;
        run.screen.tab(10).print(kTextureError).endLine();
        const std::string soil = soilFilePath(run);
        const std::string cause = "texture class " + trimRight(numberText(cls)).substr(1) +
                                  " of soil file " + soil + " matches no breakpoint of " +
                                  "relationship " + std::to_string(g) + " in " + run.plantPath;
        throw FatalError(std::string(kTextureError) + " (" + cause + ")", soil, 0,
                         std::string(kTextureError) + " (" + cause + ")");
    }
    return t[18];
}

// The horizon LR from its rating; a horizon without a rating has no texture limitation.
int16_t horizonLr(const std::optional<float>& rating) {
    if (!rating) return 0;
    return toInt16(9.0 - toInt16(*rating));
}

void earlyStop(EngineState& e, RunContext& run, const char* message) {
    e.soilStopFlag = 1;
    Console& screen = run.screen;
    screen.endLine();
    screen.tab(10).print(message).endLine();
    for (int i = 0; i < 3; ++i) screen.beep();
    if (run.context.phaseCount <= 0) {
        TextOut& r = run.report;
        r.tab(4).print("PLANT file: ").print(run.plantName);
        r.tab(46).print("SOIL file: ").print(run.soilName);
        r.tab(86).print("CLIMATE file: ").print(run.climateName).endLine();
        r.endLine();
        r.tab(10).print(message).endLine();
        r.endLine();
        if (run.context.reportMode == "LASTLINES") r.print(std::string(110, '='));
    }
    screen.pause(3);
}

// Texture steps 1 to 8 with relationship g and rooting limit rd: the texture LR, RA and RB, or an
// early stop.
SoilOutcome rateTexture(EngineState& e, RunContext& run, int g, float rd, int16_t& lr) {
    const int16_t lra0 = horizonLr(textureRating(e, run, g, e.S[34]));
    const int16_t lrb0 = horizonLr(textureRating(e, run, g, e.S[35]));
    const bool aPresent = e.S[31] > 0;
    const bool bPresent = e.S[32] > 0;
    if (!aPresent && !bPresent) {
        earlyStop(e, run, "No soil horizons. Ceasing here.");
        return SoilOutcome::NoSoilHorizons;
    }
    const int16_t lra = aPresent ? lra0 : 0;
    const int16_t lrb = bPresent ? lrb0 : 0;
    if (lra >= 8) {
        earlyStop(e, run, "Texture too hard for root entry.  Ceasing here.");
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
        e.RB = keep(static_cast<double>(rd) - e.DAv);
    } else {
        e.RA = e.DAv;
        e.RB = keep(static_cast<double>(rd) - e.RA);
        // rd > DAv here, so rd is above 0 whenever the depths are not negative.
        t = rd > 0
                ? keep(static_cast<double>(lra) * e.RA / rd + static_cast<double>(lrb) * e.RB / rd)
                : static_cast<float>(lra);
    }
    lr = toInt16(intUp(t));
    return SoilOutcome::Continue;
}

void writeSoilHead(const EngineState& e, RunContext& run) {
    TextOut& r = run.report;
    r.print("THE SOIL (time-constant factors)").tab(60).print("Data-file:   ");
    r.tab(74).print(run.soilName).endLine();
    r.endLine();
    r.tab(6).print("SOIL site:   ").print(e.soilSiteName).tab(90).print("Notes").endLine();
    r.endLine();
    r.tab(6).print("Vertical depths (cm): DA = ").num(e.DAv);
    r.tab(40).print("DB = ").num(e.DBv);
    r.tab(52).print("DI = ").num(e.DIv);
    r.tab(70).print("Root penetrable depth = ").num(keep(static_cast<double>(e.DAv) + e.DBv));
    r.tab(100).print("Drainable depth = ");
    r.num(keep(static_cast<double>(e.DAv) + e.DBv + e.DIv)).endLine();
    r.endLine();
    r.tab(6).print("Texture A = ").num(e.S[34]).tab(50).print("Texture B = ").num(e.S[35]);
    r.tab(80).print("(classes 1-8, v. fine to v. coarse)").endLine();
    r.tab(6).print("Avail. water capacity A (%) = ").num(e.S[37]);
    r.tab(50).print("AWCB% = ").num(e.S[38]).endLine();
    r.tab(6).print("Drain. water capacity A (%) = ").num(e.S[39]);
    r.tab(50).print("DRWCB% = ").num(e.S[40]);
    r.tab(70).print("DRWCI% = ").num(e.S[41]).endLine();
}

void writeSoilRatings(const EngineState& e, RunContext& run) {
    TextOut& r = run.report;
    r.endLine();
    r.tab(6).print("Factor ").tab(43).print("Site value").tab(66).print("LR (0-9)").endLine();
    for (int f = 1; f <= 10; ++f) {
        r.tab(6).print(e.factorNames[f]).tab(46).num(e.S[f]).tab(66).integer(e.soilLr[f]);
        if (f == 1) r.tab(80).print("(classes 1-6, stagnant to good)");
        if (f == 4) r.tab(80).print("(as % non-limiting rooting depth)");
        r.endLine();
    }
    r.tab(6).print(e.factorNames[11]).tab(46).num(e.S[34]).print(",").num(e.S[35]);
    r.tab(66).integer(e.soilLr[11]).print("(overall)");
    r.tab(80).print("(classes 1-8, v. fine to v. coarse)").endLine();
    r.print(std::string(75, '=')).endLine();
    r.tab(6).print("SOILGLR (Soil Greatest Limitation Rating)").tab(66).integer(e.soilGlr);
    r.tab(80).print("(carried forward to p.3)").endLine();
    r.endLine().endLine().endLine();
}

}  // namespace

void ReadSoilFile(EngineState& e, RunContext& run) {
    const std::string path = soilFilePath(run);
    LineFile file(path);
    long slopeLine = 0;
    bool siteFound = false;
    for (int i = 0; i < 10 && !siteFound; ++i) {
        const std::string& line = file.readLine();
        if (startsWith(line, " 1.")) {
            e.soilSiteName = midText(line, 15);
            siteFound = true;
        }
    }
    for (int i = 0; i < 20; ++i) {
        if (startsWith(file.readLine(), "***")) break;
    }
    // S(4) holds the depth as a percentage of NLD after the last run; a file without item 4
    // keeps the depth in centimetres that the earlier file gave, not that percentage.
    e.S[4] = e.soilDepthAsRead;
    while (!file.atEnd()) {
        const std::string& line = file.readLine();
        if (line.find(':') == std::string::npos) continue;
        const double item = readNumber(midText(line, 5, 2));
        // Item numbers outside the site value table are ignored.
        if (!(item > -0.5 && item < 50.5)) continue;
        const int i = toInt16(item);
        e.S[static_cast<std::size_t>(i)] = keep(readNumber(midText(line, 60, 5)));
        if (i == 10) slopeLine = static_cast<long>(file.lineNumber());
    }

    if (!(e.nld > 0)) {
        const std::string why =
            "the non-limiting rooting depth NLD (parameter 1 of relationship 4) is" +
            numberText(e.nld) + "; it must be above 0 to rate the soil depth";
        throw FatalError(run.plantPath + ": " + why, run.plantPath, 0, why);
    }
    e.soilDepthAsRead = e.S[4];
    e.c = keep(std::cos(static_cast<double>(e.S[10]) * kSlopeToRadians));
    // A slope of 90 degrees has no vertical depth: a cosine of 0 or below would make every depth
    // infinite or negative.
    if (!(e.c > 0)) {
        const std::string why = "the slope (item 10) of" + numberText(e.S[10]) +
                                " degrees leaves no vertical soil depth (the cosine of the slope "
                                "is not above 0)";
        throw FatalError(path + ": " + why, path, slopeLine, why);
    }
    const double c = e.c;
    e.depthOverC = keep(e.S[4] / c);
    e.Dv = static_cast<float>(intUp(e.depthOverC));
    e.DAv = static_cast<float>(intUp(e.S[31] / c));
    e.DBv = static_cast<float>(intUp(e.S[32] / c));
    e.DIv = static_cast<float>(intUp(e.S[33] / c));
    e.S[4] = static_cast<float>(intUp(static_cast<double>(e.depthOverC) * 100 / e.nld));

    run.screen.tab(10).print("Estimating SOIL limitation ratings (LRs 0-9)").endLine();
}

SoilOutcome RateSoilFactors(EngineState& e, RunContext& run) {
    for (int f = 1; f <= 10; ++f) {
        const float x = f == 4 ? keep(static_cast<double>(e.Dv) * 100 / e.nld) : e.S[f];
        e.soilLr[f] = toInt16(9.0 - RatingAt(e, f, x));
    }

    e.soilStopFlag = 0;
    e.RD = std::min(e.potentialRootingDepth, e.Dv);
    int16_t texture = 0;
    const SoilOutcome outcome = rateTexture(e, run, 11, e.RD, texture);
    if (outcome != SoilOutcome::Continue) return outcome;
    e.soilLr[11] = texture;

    const bool written = run.context.reportMode == "SOIL" || run.context.reportMode == "FULL";
    if (written) writeSoilHead(e, run);
    e.soilGlr = 0;
    for (int f = 1; f <= 11; ++f) e.soilGlr = std::max(e.soilGlr, e.soilLr[f]);
    if (written) writeSoilRatings(e, run);
    return SoilOutcome::Continue;
}

SoilOutcome RateSoilQuality(EngineState& e, RunContext& run, int qf) {
    if (qf < 1 || qf > 11) return SoilOutcome::Continue;
    e.soilPassFlag = true;
    if (qf <= 10) {
        e.soilLr[23] = toInt16(9.0 - RatingAt(e, 23, e.S[qf]));
    } else {
        int16_t lr = 0;
        const SoilOutcome outcome = rateTexture(e, run, 23, e.potentialRootingDepth, lr);
        if (outcome != SoilOutcome::Continue) return outcome;
        e.soilLr[23] = lr;
    }
    for (int p = 1; p <= 12; ++p) e.L[23][p] = e.soilLr[23];
    return SoilOutcome::Continue;
}

}  // namespace tav
