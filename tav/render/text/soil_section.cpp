/*
 * Writes either the full soil section or the short text of a run that the soil stops. The section
 * reads site values, ratings and depths that the soil steps have left in the engine state; the
 * stop needs just the run's file names and its reason.
 */
#include "tav/render/text/soil_section.h"

#include <string>

#include "common/arith.h"
#include "tav/engine/soil.h"

namespace tav {

namespace {

void writeSoilHead(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    r.print("THE SOIL (time-constant factors)").tab(60).print("Data-file:   ");
    r.tab(74).print(run.soilName).endLine();
    r.endLine();
    r.tab(6).print("SOIL site:   ").print(e.soilSiteName).tab(90).print("Notes").endLine();
    r.endLine();
    r.tab(6).print("Vertical depths (cm): DA = ").num(e.DAshown);
    r.tab(40).print("DB = ").num(e.DBshown);
    r.tab(52).print("DI = ").num(e.DIshown);
    // Both depths are sums of the layers as shown above: DA 20, DB 40 and DI 30 give 60 for roots
    // and 90 for drainage. They are added in double before keep is applied.
    r.tab(70)
        .print("Root penetrable depth = ")
        .num(keep(static_cast<double>(e.DAshown) + e.DBshown));
    r.tab(100).print("Drainable depth = ");
    r.num(keep(static_cast<double>(e.DAshown) + e.DBshown + e.DIshown)).endLine();
    r.endLine();
    r.tab(6).print("Texture A = ").num(e.S[34]).tab(50).print("Texture B = ").num(e.S[35]);
    r.tab(80).print("(classes 1-8, v. fine to v. coarse)").endLine();
    r.tab(6).print("Avail. water capacity A (%) = ").num(e.S[37]);
    r.tab(50).print("AWCB% = ").num(e.S[38]).endLine();
    r.tab(6).print("Drain. water capacity A (%) = ").num(e.S[39]);
    r.tab(50).print("DRWCB% = ").num(e.S[40]);
    r.tab(70).print("DRWCI% = ").num(e.S[41]).endLine();
}

void writeSoilRatings(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    r.endLine();
    r.tab(6).print("Factor ").tab(43).print("Site value").tab(66).print("LR (0-9)").endLine();
    for (int f = 1; f <= 10; ++f) {
        r.tab(6).print(e.factorNames[f]).tab(46).num(e.S[f]).tab(66).integer(e.soilLr[f]);
        if (f == 1) r.tab(80).print("(classes 1-6, stagnant to good)");
        if (f == 4) r.tab(80).print("(as % non-limiting rooting depth)");
        r.endLine();
    }
    // Factor 11 stands outside the loop because it has two site values, the textures of A and B,
    // and one overall rating.
    r.tab(6).print(e.factorNames[11]).tab(46).num(e.S[34]).print(",").num(e.S[35]);
    r.tab(66).integer(e.soilLr[11]).print("(overall)");
    r.tab(80).print("(classes 1-8, v. fine to v. coarse)").endLine();
    r.print(std::string(75, '=')).endLine();
    r.tab(6).print("SOILGLR (Soil Greatest Limitation Rating)").tab(66).integer(e.soilGlr);
    r.tab(80).print("(carried forward to p.3)").endLine();
    r.endLine().endLine().endLine();
}

}  // namespace

void WriteSoilSection(const EngineState& e, const RunContext& run) {
    writeSoilHead(e, run);
    writeSoilRatings(e, run);
}

void WriteSoilStop(const RunContext& run, SoilOutcome stop) {
    // A phase sequence gets no stop text at all, in any report mode.
    if (run.context.phaseCount > 0) return;
    TextOut& r = run.report;
    r.tab(4).print("PLANT file: ").print(run.plantName);
    r.tab(46).print("SOIL file: ").print(run.soilName);
    r.tab(86).print("CLIMATE file: ").print(run.climateName).endLine();
    r.endLine();
    r.tab(10).print(soilStopMessage(stop)).endLine();
    r.endLine();
    // The rule is left without a line end; CopyReportLines ends it when it copies the line.
    if (run.context.reportMode == "LASTLINES") r.print(std::string(110, '='));
}

}  // namespace tav
