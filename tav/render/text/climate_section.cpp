/*
 * Lays out the climate page as a calendar of twelve period columns with a foot of single values.
 * It reads the engine state and computes next to nothing, so the climate computations must have
 * run first. Plain integer rows go through one helper that ends its line, while rows with decimals
 * or with a value in their label are built in place.
 */
#include "tav/render/text/climate_section.h"

#include "common/arith.h"
#include "common/number_format.h"

namespace tav {

namespace {

// A calendar row: the label at column 4, period p at column 8p + 20, the line ended.
void intRow(TextOut& r, const char* label, const PeriodInts& v) {
    // A label has columns 4 to 27, so 24 characters at most; "PWATERSTORE - day 1 (mm)" fills them
    // exactly.
    r.tab(4).print(label);
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).integer(v[p]);
    r.endLine();
}

// The period heading row of every calendar.
void headingRow(TextOut& r, const ChainContext& c) {
    r.tab(4).print(c.periodLabel);
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).print(c.periodHeadings[p - 1]);
    r.endLine();
}

}  // namespace

void WriteClimatePage(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    const ChainContext& c = run.context;
    const float days = c.daysPerPeriod;

    r.print("THE CLIMATE (time-varying factors)").endLine();
    r.endLine();
    r.tab(6).print("CLIMATE site:    ").print(e.climateSiteName);
    r.tab(80).print("Data-file:    ").print(trimRight(run.climateName)).endLine();
    r.endLine();

    r.tab(36).print("Calendar of CLIMATE inputs for LR calculation ");
    const std::string name = trimRight(run.climateName);
    // The kind letter is the last character once blanks are trimmed, and back() on an empty string
    // is undefined. With a letter other than L or V the title's line is still open, so the line
    // end below closes it and leaves no blank line.
    const char kindLetter = name.empty() ? ' ' : name.back();
    if (kindLetter == 'L') r.print("(actual data)").endLine();
    if (kindLetter == 'V') r.print("(average data)").endLine();
    r.endLine();
    headingRow(r, c);
    r.endLine();

    PeriodInts rounded{};
    for (int p = 1; p <= 12; ++p) rounded[p] = toInt16(e.daylength[p]);
    intRow(r, "DAYLENGTH (hrs)", rounded);

    // The values follow the label without a tab: it ends at column 24, so a first field of 7 and
    // then fields of 8 put the decimal point of period p at column 8p + 22. The next label is two
    // characters longer and its first field two shorter, for the same columns.
    r.tab(4).print("DLFACTOR (0.0-1.0)-pc");
    for (int p = 1; p <= 12; ++p)
        r.print(formatTemplate(p == 1 ? "#####.#" : "######.#", e.dlfPc[p]));
    r.endLine();

    r.tab(4).print("DLFACTOR (0.0-1.0)-man.");
    for (int p = 1; p <= 12; ++p)
        r.print(formatTemplate(p == 1 ? "###.#" : "######.#", e.dlfMan[p]));

    r.tab(4).print("SOLAR (MJ/m^2/day)");
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).num(e.solar[p]);
    r.endLine();
    r.endLine();
    intRow(r, "TMAX (deg. C)", e.tmax);
    intRow(r, "TMIN (deg. C)", e.tmin);
    intRow(r, "TLOWEST (deg. C)", e.tlowest);

    const float optimum = e.periodOptimum;
    r.tab(4).print("THERMAL UNITS opt=").num(optimum);
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).integer(e.tu[p]);
    // The row above has no line end of its own; the break rests on how TextOut treats a tab to a
    // column already passed.
    r.tab(4).print("DEVEL. UNITS  opt=").num(optimum);
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).integer(e.du[p]);
    r.endLine();
    r.endLine();

    intRow(r, "RAIN (mm)", e.rain);
    intRow(r, "EVAP'N (mm)", e.evapAsRead);
    intRow(r, "IRRIG'N (mm)", e.irrig);

    intRow(r, "PWATERSTORE - day 1 (mm)", e.pwaterstore);
    intRow(r, "DEFICIT - last day (mm)", e.deficit);
    intRow(r, "PWATERAVAIL (%)", e.pwateravail);
    intRow(r, "SURPLUS (mm)", e.surplus);
    intRow(r, "DRAINED DEPTH (cm) ", e.dd);
    intRow(r, "RUNOFF (mm) ", e.runoff);
    intRow(r, "FLOODING (1,0)", e.fl);
    r.tab(4).print("PETCF");
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).num(e.T[19][21]);
    r.tab(4).print("AETCF").tab(25);
    for (int p = 1; p <= 12; ++p) r.print(formatTemplate("#####.##", e.aetcf[p]));
    r.endLine();

    intRow(r, "WIND - extreme (km/hr)", e.windex);

    r.tab(4).print("Max plant water store (mm) =").integer(intUp(e.maxstore));
    r.tab(40).print("Surplus divider = ").num(days).print("/7");
    // The LR calendar uses the same mapping for its quality row, so both pages agree; 0 means no
    // quality factor.
    const int qf = servedQualityFactor(e.qf);
    r.tab(69);
    if (qf == 0)
        r.print("No quality relationship used");
    else
        r.print("Quality relates to ").print(e.factorNames[qf]);
    r.endLine();
    r.endLine();
    r.formFeedLine();
}

}  // namespace tav
