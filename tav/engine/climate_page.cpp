#include "tav/engine/climate_page.h"

#include <array>
#include <cmath>

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "tav/engine/development_units.h"
#include "tav/engine/factors.h"
#include "tav/engine/water_balance.h"

namespace tav {

namespace {

bool startsWith(const std::string& line, const char* head) {
    return line.rfind(head, 0) == 0;
}

// A calendar row: the label at column 4, period p at column 8p + 20, the line ended.
void intRow(TextOut& r, const char* label, const PeriodInts& v) {
    r.tab(4).print(label);
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).integer(v[p]);
    r.endLine();
}

void screenLine(Console& screen, const char* text) {
    screen.tab(10).print(text).endLine();
}

// The period heading row of every calendar.
void headingRow(TextOut& r, const ChainContext& c) {
    r.tab(4).print(c.periodLabel);
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).print(c.periodHeadings[p - 1]);
    r.endLine();
}

}  // namespace

std::string climateFilePath(const ChainContext& context, const std::string& climateName) {
    return "CLIMATES/" + context.periodDirectory + "/" + context.climateDataKind + "/" +
           climateName;
}

float runDaysPerPeriod(const ChainContext& context) {
    if (!(context.daysPerPeriod > 0))
        throw FatalError("the climate file type gives no period length (days per period " +
                         numberText(context.daysPerPeriod) + ")");
    return context.daysPerPeriod;
}

void ReadClimateFile(EngineState& e, RunContext& run) {
    const std::string path = climateFilePath(run.context, trimRight(run.climateName));
    for (auto& item : e.C) item.fill(0);
    e.climateSiteName.clear();

    LineFile file(path);
    file.readLine();  // the title line
    for (;;) {
        if (file.atEnd()) throw FatalError(path + ": the file ends before its data line \"***\"");
        const std::string& line = file.readLine();
        if (startsWith(line, "***")) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (midText(line, 5, 12) == "CLIMATE site") e.climateSiteName = line.substr(colon + 1);
    }

    file.readLine();
    file.readLine();
    const std::string names = file.readLine();
    if (!run.context.hasPeriodHeadings) run.context.newPeriodHeadings();
    for (int p = 1; p <= 12; ++p) run.context.periodHeadings[p - 1] = midText(names, 6 * p - 5, 5);

    std::array<std::size_t, 21> valuesLine{};  // where each item's values were read
    while (!file.atEnd()) {
        const std::string& line = file.readLine();
        if (!startsWith(line, "CLIM")) continue;
        const int item = toInt16(readNumber(midText(line, 5, 2)));
        const std::string values = file.readLine();
        // Only items 0 to 20 have a place in the table; any other number is passed over.
        if (item < 0 || item > 20) continue;
        valuesLine[item] = file.lineNumber();
        for (int p = 1; p <= 12; ++p)
            e.C[item][p] = keep(readNumber(midText(values, 6 * p - 5, 6)));
    }

    // The whole-number items are held as 16-bit integers: a value beyond them would be changed
    // without a word, so the file is refused.
    for (int item : {1, 2, 3, 4, 7, 8, 9, 10, 11}) {
        for (int p = 1; p <= 12; ++p) {
            if (fitsInt16(e.C[item][p])) continue;
            throw FatalError(path + ", line " + std::to_string(valuesLine[item]) + ": item " +
                             std::to_string(item) + ", period " + std::to_string(p) + ", holds" +
                             numberText(e.C[item][p]) +
                             ", which does not fit a whole number from -32768 to 32767");
        }
    }

    for (int p = 1; p <= 12; ++p) {
        e.rain[p] = toInt16(e.C[1][p]);
        e.evap[p] = toInt16(e.C[2][p]);
        e.irrig[p] = toInt16(e.C[3][p]);
        e.fl[p] = toInt16(e.C[4][p]);
        e.daylength[p] = e.C[5][p];
        e.solar[p] = e.C[6][p];
        e.tmax[p] = toInt16(e.C[7][p]);
        e.tmin[p] = toInt16(e.C[8][p]);
        e.tlowest[p] = toInt16(e.C[9][p]);
        e.windav[p] = toInt16(e.C[10][p]);
        e.windex[p] = toInt16(e.C[11][p]);
    }
    for (auto& item : e.C) item.fill(0);
}

void PrintClimateInputs(EngineState& e, RunContext& run) {
    TextOut& r = run.report;
    const ChainContext& c = run.context;
    const float days = runDaysPerPeriod(c);
    screenLine(run.screen, "Entering CLIMATE sub-routines");
    screenLine(run.screen, "Writing CLIMATE inputs");

    r.print("THE CLIMATE (time-varying factors)").endLine();
    r.endLine();
    r.tab(6).print("CLIMATE site:    ").print(e.climateSiteName);
    r.tab(80).print("Data-file:    ").print(trimRight(run.climateName)).endLine();
    r.endLine();

    r.tab(36).print("Calendar of CLIMATE inputs for LR calculation ");
    const std::string name = trimRight(run.climateName);
    const char kindLetter = name.empty() ? ' ' : name.back();
    if (kindLetter == 'L') r.print("(actual data)").endLine();
    if (kindLetter == 'V') r.print("(average data)").endLine();
    r.endLine();
    headingRow(r, c);
    r.endLine();

    PeriodInts rounded{};
    for (int p = 1; p <= 12; ++p) rounded[p] = toInt16(e.daylength[p]);
    intRow(r, "DAYLENGTH (hrs)", rounded);

    for (int p = 1; p <= 12; ++p) e.V[p] = e.daylength[p];
    EvaluateFactorCalendar(e, run, 12);
    for (int p = 1; p <= 12; ++p) e.dlfPc[p] = keep((9 - double(e.L[12][p])) / 9);
    r.tab(4).print("DLFACTOR (0.0-1.0)-pc");
    for (int p = 1; p <= 12; ++p)
        r.print(formatTemplate(p == 1 ? "#####.#" : "######.#", e.dlfPc[p]));
    r.endLine();

    for (int p = 1; p <= 12; ++p) e.V[p] = e.daylength[p];
    EvaluateFactorCalendar(e, run, 13);
    for (int p = 1; p <= 12; ++p) e.dlfMan[p] = keep((9 - double(e.L[13][p])) / 9);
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

    screenLine(run.screen, "Using development sub-routine");
    RunDevelopmentUnits(e, run);
    const float optimum = optimumPerPeriod(e.T[18][21], days);
    r.tab(4).print("THERMAL UNITS opt=").num(optimum);
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).integer(e.tu[p]);
    r.tab(4).print("DEVEL. UNITS  opt=").num(optimum);
    for (int p = 1; p <= 12; ++p) r.tab(8 * p + 20).integer(e.du[p]);
    r.endLine();
    r.endLine();

    intRow(r, "RAIN (mm)", e.rain);
    intRow(r, "EVAP'N (mm)", e.evap);
    intRow(r, "IRRIG'N (mm)", e.irrig);

    screenLine(run.screen, "Using water balance sub-routine");
    RunWaterBalance(e, run);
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
