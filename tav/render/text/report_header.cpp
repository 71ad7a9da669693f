/*
 * Prints the program name, the date and time of the run, the user and the plant file at fixed
 * columns, ending its last line so that the plant section starts on a fresh one.
 */
#include "tav/render/text/report_header.h"

namespace tav {

void WriteReportHeader(TextOut& report, const std::string& date, const std::string& time,
                       const std::string& userName, const std::string& plantName) {
    report.endLine();
    report.endLine();
    report.print("PROGRAM: TAV").tab(70).print("This was run on " + date + " at " + time).endLine();
    report.print("-------------").tab(83).print("by " + userName).endLine();
    report.endLine();
    report.endLine();
    report.endLine();
    report.print("THE PLANT (identification)").tab(60).print("Data-file:").tab(74);
    report.print(plantName).endLine();
}

}  // namespace tav
