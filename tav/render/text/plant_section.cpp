/*
 * Prints the plant part of the report from the parsed plant file and the engine state.
 * WritePlantSection filters the identification lines by report mode and, in mode "FULL", goes on
 * to WriteKeyData, which sets out dimensions, temperatures and development units at fixed columns.
 * Both write to the same channel, so the order of the calls is the order on the page.
 */
#include "tav/render/text/plant_section.h"

#include "common/arith.h"

namespace tav {

void WritePlantSection(const EngineState& e, const ParsedPlant& plant,
                       const std::string& reportMode, TextOut& report) {
    const bool full = reportMode == "FULL";
    for (const ParsedPlant::IdLine& line : plant.identification)
        if (line.continuation || full) report.Tab(7).Print(line.text).EndLine();
    if (full) WriteKeyData(e, report);
}

void WriteKeyData(const EngineState& e, TextOut& report) {
    const auto& T = e.T;
    report.Print("KEY DATA").EndLine();
    report.EndLine();
    report.Tab(11).Print("Dimensions: ");
    report.Tab(25).Print("nominated height (m) -  ").Num(e.nominatedHeight);
    report.Tab(75).Print("potential rooting depth (cm) - ").Num(e.potentialRootingDepth).EndLine();
    report.EndLine();
    report.Tab(15).Print("non-limiting rooting depth (NLD, cm) - ").Num(e.nld);
    report.Tab(75).Print("critical drained depth (CRDRDEP, cm) - ").Num(e.T[20][21]).EndLine();
    report.EndLine();
    report.Tab(11).Print("Temperatures (deg. C): ").EndLine();
    report.EndLine();
    // The cold thresholds are shown one above their table entries and the heat threshold one
    // below: T[15][1] = 4 prints 5, T[17][2] = 35 prints 34. The sum is formed in double before
    // Keep takes it.
    report.Tab(15).Print("Thresholds:    brief cold - ").Num(Keep(double(T[15][1]) + 1));
    report.Tab(55).Print("extended cold - ").Num(Keep(double(T[16][1]) + 1));
    report.Tab(95).Print("heat damage - ").Num(Keep(double(T[17][2]) - 1)).EndLine();
    report.EndLine();
    report.Tab(15).Print("Cardinal temps for devel.:  TA = ").Num(T[18][1]);
    report.Tab(60).Print("TB = ").Num(T[18][2]);
    report.Tab(75).Print("TC = ").Num(T[18][3]);
    report.Tab(90).Print("TD = ").Num(T[18][4]).EndLine();
    report.EndLine();
    report.Tab(15).Print("Development units (DUs):").EndLine();
    report.EndLine();
    report.Tab(30).Print("optimum per week (OPTDU) = ").Num(e.optdu).EndLine();
    report.EndLine();
    // 9999 marks a perennial and is not a total; WriteOutcome tests the same value to leave out
    // the growing seasons.
    if (e.sumdu == 9999)
        report.Tab(30).Print("Perennial growth.  SUMDU = 9999").EndLine();
    else
        report.Tab(30).Print("SUMDU (total DUs for growth season) = ").Num(e.sumdu).EndLine();
    report.Print("\f");
}

}  // namespace tav
