/*
 * Prints the soil page and the text of a run that ended on its soil. WriteSoilSection writes the
 * head and then the ratings, taking site values from e.S and finished ratings from e.soilLr and
 * e.soilGlr. WriteSoilStop stands apart and needs no engine state, so WriteLrCalendar can also
 * call it in the middle of its quality row.
 */
#include "tav/render/text/soil_section.h"

#include <string>

#include "common/arith.h"
#include "tav/engine/soil.h"

namespace tav {

namespace {

void WriteSoilHead(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    r.Print("THE SOIL (time-constant factors)").Tab(60).Print("Data-file:   ");
    r.Tab(74).Print(run.soilName).EndLine();
    r.EndLine();
    r.Tab(6).Print("SOIL site:   ").Print(e.soilSiteName).Tab(90).Print("Notes").EndLine();
    r.EndLine();
    r.Tab(6).Print("Vertical depths (cm): DA = ").Num(e.DAshown);
    r.Tab(40).Print("DB = ").Num(e.DBshown);
    r.Tab(52).Print("DI = ").Num(e.DIshown);
    // The root depth is DA + DB, and the drainable depth below adds DI: 30, 50 and 40 give 80 and
    // 120. The cast on the first term makes the additions run in double.
    r.Tab(70)
        .Print("Root penetrable depth = ")
        .Num(Keep(static_cast<double>(e.DAshown) + e.DBshown));
    r.Tab(100).Print("Drainable depth = ");
    r.Num(Keep(static_cast<double>(e.DAshown) + e.DBshown + e.DIshown)).EndLine();
    r.EndLine();
    r.Tab(6).Print("Texture A = ").Num(e.S[34]).Tab(50).Print("Texture B = ").Num(e.S[35]);
    r.Tab(80).Print("(classes 1-8, v. fine to v. coarse)").EndLine();
    r.Tab(6).Print("Avail. water capacity A (%) = ").Num(e.S[37]);
    r.Tab(50).Print("AWCB% = ").Num(e.S[38]).EndLine();
    r.Tab(6).Print("Drain. water capacity A (%) = ").Num(e.S[39]);
    r.Tab(50).Print("DRWCB% = ").Num(e.S[40]);
    r.Tab(70).Print("DRWCI% = ").Num(e.S[41]).EndLine();
}

void WriteSoilRatings(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    r.EndLine();
    r.Tab(6).Print("Factor ").Tab(43).Print("Site value").Tab(66).Print("LR (0-9)").EndLine();
    // Factors 1 to 10 share one form, with site value S[f] beside rating soilLr[f]. Factor 11 is
    // printed after the loop because it has two site values, the textures S[34] and S[35], under
    // one overall rating.
    for (int f = 1; f <= 10; ++f) {
        r.Tab(6).Print(e.factorNames[f]).Tab(46).Num(e.S[f]).Tab(66).Integer(e.soilLr[f]);
        if (f == 1) r.Tab(80).Print("(classes 1-6, stagnant to good)");
        if (f == 4) r.Tab(80).Print("(as % non-limiting rooting depth)");
        r.EndLine();
    }
    r.Tab(6).Print(e.factorNames[11]).Tab(46).Num(e.S[34]).Print(",").Num(e.S[35]);
    r.Tab(66).Integer(e.soilLr[11]).Print("(overall)");
    r.Tab(80).Print("(classes 1-8, v. fine to v. coarse)").EndLine();
    r.Print(std::string(75, '=')).EndLine();
    r.Tab(6).Print("SOILGLR (Soil Greatest Limitation Rating)").Tab(66).Integer(e.soilGlr);
    r.Tab(80).Print("(carried forward to p.3)").EndLine();
    r.EndLine().EndLine().EndLine();
}

}  // namespace

void WriteSoilSection(const EngineState& e, const RunContext& run) {
    WriteSoilHead(e, run);
    WriteSoilRatings(e, run);
}

void WriteSoilStop(const RunContext& run, SoilOutcome stop) {
    // A phase sequence returns before anything is printed, so its report gets neither the file
    // names nor the closing rule.
    if (run.context.phaseCount > 0) return;
    TextOut& r = run.report;
    r.Tab(4).Print("PLANT file: ").Print(run.plantName);
    r.Tab(46).Print("SOIL file: ").Print(run.soilName);
    r.Tab(86).Print("CLIMATE file: ").Print(run.climateName).EndLine();
    r.EndLine();
    r.Tab(10).Print(SoilStopMessage(stop)).EndLine();
    r.EndLine();
    // The rule is left without a line end; CopyReportLines adds one to each line it lets through.
    if (run.context.reportMode == "LASTLINES") r.Print(std::string(110, '='));
}

}  // namespace tav
