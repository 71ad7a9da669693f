/*
 * Prints the run's date, time, user and plant file at fixed columns. It ends with the title of the
 * plant identification, so the plant section has to be written straight after it.
 */
#include "tav/render/text/report_header.h"

namespace tav {

void WriteReportHeader(TextOut& report, const std::string& date, const std::string& time,
                       const std::string& userName, const std::string& plantName) {
    report.EndLine();
    report.EndLine();
    report.Print("PROGRAM: TAV").Tab(70).Print("This was run on " + date + " at " + time).EndLine();
    report.Print("-------------").Tab(83).Print("by " + userName).EndLine();
    report.EndLine();
    report.EndLine();
    report.EndLine();
    report.Print("THE PLANT (identification)").Tab(60).Print("Data-file:").Tab(74);
    report.Print(plantName).EndLine();
}

}  // namespace tav
