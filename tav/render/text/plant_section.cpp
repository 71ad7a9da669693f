/*
 * Writes the plant part of the report from two sources: the identification lines come from the
 * parsed file, the key data from the engine state. The plant must therefore be applied to the
 * state before the key data is written.
 */
#include "tav/render/text/plant_section.h"

#include "common/arith.h"

namespace tav {

void WritePlantSection(const EngineState& e, const ParsedPlant& plant,
                       const std::string& reportMode, TextOut& report) {
    const bool full = reportMode == "FULL";
    // The lines keep their file order; outside "FULL" a line that is not a continuation is
    // skipped.
    for (const ParsedPlant::IdLine& line : plant.identification)
        if (line.continuation || full) report.tab(7).print(line.text).endLine();
    if (full) WriteKeyData(e, report);
}

void WriteKeyData(const EngineState& e, TextOut& report) {
    const auto& T = e.T;
    report.print("KEY DATA").endLine();
    report.endLine();
    report.tab(11).print("Dimensions: ");
    report.tab(25).print("nominated height (m) -  ").num(e.nominatedHeight);
    report.tab(75).print("potential rooting depth (cm) - ").num(e.potentialRootingDepth).endLine();
    report.endLine();
    report.tab(15).print("non-limiting rooting depth (NLD, cm) - ").num(e.nld);
    report.tab(75).print("critical drained depth (CRDRDEP, cm) - ").num(e.T[20][21]).endLine();
    report.endLine();
    report.tab(11).print("Temperatures (deg. C): ").endLine();
    report.endLine();
    // The table holds the two cold limits one degree below the value shown and the heat limit one
    // above it: entries of 4 and 30 print as 5 and 29.
    report.tab(15).print("Thresholds:    brief cold - ").num(keep(double(T[15][1]) + 1));
    report.tab(55).print("extended cold - ").num(keep(double(T[16][1]) + 1));
    report.tab(95).print("heat damage - ").num(keep(double(T[17][2]) - 1)).endLine();
    report.endLine();
    report.tab(15).print("Cardinal temps for devel.:  TA = ").num(T[18][1]);
    report.tab(60).print("TB = ").num(T[18][2]);
    report.tab(75).print("TC = ").num(T[18][3]);
    report.tab(90).print("TD = ").num(T[18][4]).endLine();
    report.endLine();
    report.tab(15).print("Development units (DUs):").endLine();
    report.endLine();
    report.tab(30).print("optimum per week (OPTDU) = ").num(e.optdu).endLine();
    report.endLine();
    // 9999 marks a perennial rather than a sum of units; WriteOutcome makes the same test.
    if (e.sumdu == 9999)
        report.tab(30).print("Perennial growth.  SUMDU = 9999").endLine();
    else
        report.tab(30).print("SUMDU (total DUs for growth season) = ").num(e.sumdu).endLine();
    // With no line end here, the next section starts on the form feed's line. CopyReportLines
    // looks at how a line begins in other modes but not in "FULL", so its title search is not
    // disturbed.
    report.print("\f");
}

}  // namespace tav
