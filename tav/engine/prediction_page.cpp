#include "tav/engine/prediction_page.h"

#include <algorithm>
#include <string>

#include "common/arith.h"
#include "common/number_format.h"
#include "tav/engine/development_units.h"
#include "tav/engine/factors.h"
#include "tav/engine/phase_file.h"
#include "tav/engine/soil.h"

namespace tav {

namespace {

constexpr const char* kLegend =
    "(Relation of LRs to performance:   0 - 2 = high     3 - 4 = mod.     5 - 6 = low     7 - 8 = "
    "nil     9 = rapid death)";

// Factors whose LRs make up a period's GLR, besides SOILGLR.
constexpr int kGlrFactors[] = {14, 15, 16, 17, 19, 20, 21, 22, 24};

// The period heading row. The label is held within columns 4 to 27 and each heading within its
// 8 columns, so that the row stays one line whatever the context holds: the last-lines extract
// counts the lines of this page.
void periodHeadingRow(TextOut& r, const ChainContext& c) {
    r.tab(4).print(midText(c.periodLabel, 1, 24));
    for (int p = 1; p <= 12; ++p)
        r.tab(8 * p + 20).print(midText(c.periodHeadings[static_cast<std::size_t>(p - 1)], 1, 8));
    r.endLine();
}

void rule(TextOut& r) {
    r.print(std::string(120, '-')).endLine();
}

// A factor row of LRs already in the calendar; the line stays open.
void printedRow(EngineState& e, TextOut& r, int f) {
    r.tab(4).print(e.factorNames[f]);
    for (int p = 1; p <= 12; ++p) PrintLrCell(e, r, f, p);
}

// A factor row rated now from V(1..12); the line stays open.
void ratedRow(EngineState& e, RunContext& run, int f) {
    run.report.tab(4).print(e.factorNames[f]);
    EvaluateFactorCalendar(e, run, f);
}

template <typename Values>
void setValues(EngineState& e, const Values& values) {
    for (int p = 1; p <= 12; ++p) e.V[p] = static_cast<float>(values[p]);
}

}  // namespace

float extendedColdValue(int tmin, int rain, int evap, int windav, float height) {
    const bool dry = static_cast<double>(rain) < static_cast<double>(kf(0.7)) * evap;
    if (!dry && windav >= 20) return static_cast<float>(tmin);
    return keep(std::min(tmin - 3 + 2.0 * height, tmin + 2.0));
}

float heatDamageValue(int tmax, int tmin, float heatSwitch) {
    if (heatSwitch == 1) return static_cast<float>(tmax);
    return keep((static_cast<double>(tmax) + tmin) / 2);
}

void PrintLrCalendar(EngineState& e, RunContext& run) {
    TextOut& r = run.report;
    const ChainContext& c = run.context;
    r.print("THE PREDICTION ").endLine();
    r.endLine();
    r.tab(4).print("PLANT file: ").print(run.plantName);
    r.tab(46).print("SOIL file: ").print(run.soilName);
    r.tab(86).print("CLIMATE file: ").print(run.climateName).endLine();
    r.endLine();
    run.screen.tab(10).print("Creating calendar of LRs x factors").endLine();
    LoadFactorNames(e);
    r.tab(38).print("Calendar of limitation ratings (LRs 0-9, . = 0)").endLine();
    r.endLine();
    r.tab(5).print(kLegend).endLine();
    r.endLine();
    periodHeadingRow(r, c);
    r.endLine();
    rule(r);

    printedRow(e, r, 12);
    printedRow(e, r, 18);
    r.endLine();
    rule(r);

    r.tab(4).print("SOILGLR");
    for (int p = 1; p <= 12; ++p) {
        e.L[1][p] = e.soilGlr;
        PrintLrCell(e, r, 1, p);
    }
    r.endLine().endLine();

    setValues(e, e.solar);
    ratedRow(e, run, 14);
    r.endLine().endLine();

    setValues(e, e.tlowest);
    ratedRow(e, run, 15);
    r.endLine();
    const float height = e.T[15][22];
    for (int p = 1; p <= 12; ++p)
        e.V[p] = extendedColdValue(e.tmin[p], e.rain[p], e.evap[p], e.windav[p], height);
    ratedRow(e, run, 16);
    r.endLine();
    for (int p = 1; p <= 12; ++p) e.V[p] = heatDamageValue(e.tmax[p], e.tmin[p], e.T[17][22]);
    ratedRow(e, run, 17);
    r.endLine();

    printedRow(e, r, 24);
    r.endLine().endLine();

    setValues(e, e.pwateravail);
    ratedRow(e, run, 19);
    r.endLine();
    setValues(e, e.dd);
    ratedRow(e, run, 20);
    r.endLine();
    setValues(e, e.fl);
    ratedRow(e, run, 21);
    r.endLine();
    setValues(e, e.windex);
    ratedRow(e, run, 22);
    r.endLine();
    rule(r);

    printedRow(e, r, 13);
    r.endLine();

    const int qf = servedQualityFactor(e.qf);
    if (qf == 0) {
        r.tab(4).print("Quality bypassed");
        for (int p = 1; p <= 12; ++p) r.tab(8 * p + 21).print(".");
    } else {
        r.tab(4).print("Quality (Reln ").integer(qf).print(")");
        if (qf <= 11) {
            if (RateSoilQuality(e, run, qf) != SoilOutcome::Continue) return;  // soilStopFlag set
        } else if (qf == 18) {
            RunDevelopmentQuality(e, run);
        }
        for (int p = 1; p <= 12; ++p) PrintLrCell(e, r, 23, p);
    }
    r.endLine();
    rule(r);
    run.screen.tab(10).print("Finding period GLRs and determining LGSs and OVLRs").endLine();
}

void FindGlrs(EngineState& e, RunContext& run) {
    if (e.soilStopFlag) return;  // the quality pass ended the run
    for (int p = 1; p <= 12; ++p) {
        int16_t g = e.L[1][p];
        for (int f : kGlrFactors) g = std::max(g, e.L[f][p]);
        e.glr[p] = g;
    }
    TextOut& r = run.report;
    r.endLine().endLine();
    r.tab(32)
        .print(
            "Calendar of Greatest Limitation Ratings (GLRs) by time period (SOILGLR down to Wind)")
        .endLine();
    r.endLine();
    periodHeadingRow(r, run.context);
    r.tab(4).print("GLRs");
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).integer(e.glr[p]);
    r.endLine().endLine();
    if (run.context.phaseCount > 0) appendPhaseLine(run.phaseFile, phaseLine("GLR ", e.glr));
}

void FindSeasons(EngineState& e, RunContext& run) {
    if (e.soilStopFlag) return;
    const bool averageMonths = run.context.climateKind == 2;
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
            if (!averageMonths && p >= 13) break;  // ran out of periods: 88
            if (p > 12) p -= 12;
            const int glr = e.glr[p];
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
                ovlr = toInt16(m);
                lgs = 99;
                break;
            }
            ovlr = toInt16(intUp(static_cast<double>(g) / n));
            if (static_cast<double>(duacc) == sumdu || e.du[p] == 0)
                lgs = static_cast<float>(n);
            else
                lgs = keep(n - (static_cast<double>(duacc) - sumdu) / e.du[p]);
            break;
        }
        e.lgs[s] = lgs;
        e.ovlr[s] = ovlr;
    }
    if (run.context.phaseCount > 0) appendPhaseLine(run.phaseFile, phaseLine("LGS ", e.lgs));
}

void PrintOutcome(EngineState& e, RunContext& run) {
    if (e.soilStopFlag) return;
    TextOut& r = run.report;
    run.screen.tab(10).print("Writing final outcome ...................").endLine();
    if (e.sumdu == 9999) {
        r.print(
             "      Plant treated as perennial without growth phases.   Analysis has ceased "
             "here.")
            .endLine();
        r.endLine();
        return;
    }
    if (run.context.phaseCount > 0) appendPhaseLine(run.phaseFile, phaseSumLine(e.sumdu));
    r.tab(30)
        .print(
            "Length of Growing Season (LGS) for each starting period and OVerall LR for each "
            "season (OVLR)")
        .endLine();
    r.tab(6).endLine();
    periodHeadingRow(r, run.context);
    r.endLine();
    // The values follow the label at once: the first field takes columns 24 to 31.
    r.tab(4).print("LGS (no. of periods)");
    for (int s = 1; s <= 12; ++s) r.print(formatTemplate("######.#", e.lgs[s]));
    r.endLine().endLine();
    r.tab(4).print("OVLR");
    for (int s = 1; s <= 12; ++s) r.tab(8 * s + 20).integer(e.ovlr[s]);
    r.endLine();
    r.tab(35)
        .print("For LGSs:  88+ = ran out of time-periods     99 = death before reaching SUMDU")
        .endLine();
    r.endLine();
}

void ExtractLastLines(EngineState& e, LineFile& report, TextOut& dest, bool toBatchFile,
                      bool lastRun) {
    // A report that ends before the page does gives a shorter extract, never a read past its end.
    for (int i = 0; i < 3 && !report.atEnd(); ++i)
        dest.print(midText(report.readLine(), 2)).endLine();
    for (int i = 0; i < 28 && !report.atEnd(); ++i) report.readLine();
    int copied = 0;
    while (copied < 14 && !report.atEnd()) {
        dest.print(report.readLine()).endLine();
        ++copied;
    }
    if (copied == 14) dest.print(toBatchFile ? " " : "").endLine();
    dest.print(std::string(toBatchFile ? 113 : 108, '=')).endLine();
    if (lastRun) {
        dest.formFeedLine();
    } else if (++e.lastLinesCount >= 3) {
        dest.formFeedLine();
        e.lastLinesCount = 0;
    }
}

}  // namespace tav
