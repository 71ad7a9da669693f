/*
 * Prints the climate page of the text report from the engine's state and the run's context: a
 * title, a calendar with a row for each quantity over twelve periods, and a closing summary. Text
 * goes out strictly in sequence, so the order of the statements is the layout of the page, and a
 * label's length matters wherever the numbers follow it without a Tab.
 */
#include "tav/render/text/climate_section.h"

#include "common/arith.h"
#include "common/number_format.h"

namespace tav {

namespace {

// A calendar row: the label at column 4, period p at column 8p + 20, the line ended.
void IntRow(TextOut& r, const char* label, const PeriodInts& v) {
    r.Tab(4).Print(label);
    for (int p = 1; p <= 12; ++p) r.Tab(8 * p + 20).Integer(v[p]);
    r.EndLine();
}

// The period heading row of every calendar.
void HeadingRow(TextOut& r, const ChainContext& c) {
    r.Tab(4).Print(c.periodLabel);
    // The headings count from 0, while the period values are read from 1.
    for (int p = 1; p <= 12; ++p) r.Tab(8 * p + 20).Print(c.periodHeadings[p - 1]);
    r.EndLine();
}

}  // namespace

void WriteClimatePage(const EngineState& e, const RunContext& run) {
    TextOut& r = run.report;
    const ChainContext& c = run.context;
    const float days = c.daysPerPeriod;

    r.Print("THE CLIMATE (time-varying factors)").EndLine();
    r.EndLine();
    r.Tab(6).Print("CLIMATE site:    ").Print(e.climateSiteName);
    r.Tab(80).Print("Data-file:    ").Print(TrimRight(run.climateName)).EndLine();
    r.EndLine();

    r.Tab(36).Print("Calendar of CLIMATE inputs for LR calculation ");
    const std::string name = TrimRight(run.climateName);
    // The last letter of the trimmed name selects the note. With any letter but L or V, or an
    // empty name, no note is printed, and the EndLine after these tests ends the title line
    // instead of leaving a blank one.
    const char kindLetter = name.empty() ? ' ' : name.back();
    if (kindLetter == 'L') r.Print("(actual data)").EndLine();
    if (kindLetter == 'V') r.Print("(average data)").EndLine();
    r.EndLine();
    HeadingRow(r, c);
    r.EndLine();

    // IntRow takes whole numbers only, so the day lengths are converted into a copy first; its
    // element 0 is not printed.
    PeriodInts rounded{};
    for (int p = 1; p <= 12; ++p) rounded[p] = ToInt16(e.daylength[p]);
    IntRow(r, "DAYLENGTH (hrs)", rounded);

    r.Tab(4).Print("DLFACTOR (0.0-1.0)-pc");
    // These fields are set by width, not by Tab. The label fills columns 4 to 24, so a first field
    // of 7 ends at column 31 and the later ones, 8 wide, keep the calendar's step.
    for (int p = 1; p <= 12; ++p)
        r.Print(FormatTemplate(p == 1 ? "#####.#" : "######.#", e.dlfPc[p]));
    r.EndLine();

    r.Tab(4).Print("DLFACTOR (0.0-1.0)-man.");
    // This label is two characters longer than the one above, so the first field is two narrower
    // and again ends at column 31.
    for (int p = 1; p <= 12; ++p)
        r.Print(FormatTemplate(p == 1 ? "###.#" : "######.#", e.dlfMan[p]));

    r.Tab(4).Print("SOLAR (MJ/m^2/day)");
    for (int p = 1; p <= 12; ++p) r.Tab(8 * p + 20).Num(e.solar[p]);
    r.EndLine();
    r.EndLine();
    IntRow(r, "TMAX (deg. C)", e.tmax);
    IntRow(r, "TMIN (deg. C)", e.tmin);
    IntRow(r, "TLOWEST (deg. C)", e.tlowest);

    const float optimum = e.periodOptimum;
    r.Tab(4).Print("THERMAL UNITS opt=").Num(optimum);
    for (int p = 1; p <= 12; ++p) r.Tab(8 * p + 20).Integer(e.tu[p]);
    r.Tab(4).Print("DEVEL. UNITS  opt=").Num(optimum);
    for (int p = 1; p <= 12; ++p) r.Tab(8 * p + 20).Integer(e.du[p]);
    r.EndLine();
    r.EndLine();

    IntRow(r, "RAIN (mm)", e.rain);
    IntRow(r, "EVAP'N (mm)", e.evapAsRead);
    IntRow(r, "IRRIG'N (mm)", e.irrig);

    IntRow(r, "PWATERSTORE - day 1 (mm)", e.pwaterstore);
    IntRow(r, "DEFICIT - last day (mm)", e.deficit);
    IntRow(r, "PWATERAVAIL (%)", e.pwateravail);
    IntRow(r, "SURPLUS (mm)", e.surplus);
    IntRow(r, "DRAINED DEPTH (cm) ", e.dd);
    IntRow(r, "RUNOFF (mm) ", e.runoff);
    IntRow(r, "FLOODING (1,0)", e.fl);
    r.Tab(4).Print("PETCF");
    // The value does not depend on p: one number is repeated under all twelve periods.
    for (int p = 1; p <= 12; ++p) r.Tab(8 * p + 20).Num(e.T[19][21]);
    r.Tab(4).Print("AETCF").Tab(25);
    for (int p = 1; p <= 12; ++p) r.Print(FormatTemplate("#####.##", e.aetcf[p]));
    r.EndLine();

    IntRow(r, "WIND - extreme (km/hr)", e.windex);

    r.Tab(4).Print("Max plant water store (mm) =").Integer(IntUp(e.maxstore));
    // The divider is left as a fraction, so a period of 10 days shows as 10 over 7.
    r.Tab(40).Print("Surplus divider = ").Num(days).Print("/7");
    // The number returned here, not e.qf itself, is both tested and used as the index, and 0 means
    // no factor to name.
    const int qf = ServedQualityFactor(e.qf);
    r.Tab(69);
    if (qf == 0)
        r.Print("No quality relationship used");
    else
        r.Print("Quality relates to ").Print(e.factorNames[qf]);
    r.EndLine();
    r.EndLine();
    r.FormFeedLine();
}

}  // namespace tav
