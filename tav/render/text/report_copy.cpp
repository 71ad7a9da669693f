/*
 * Writes the closing list of dummy relationships and copies a finished report through the mode
 * filter. CopyReportLines reads the report once, forwards only; it either lets lines through from
 * a title onwards or hands the same reader to ExtractLastLines, which carries on from that
 * position. ReportPages keeps the extract count from one run to the next.
 */
#include "tav/render/text/report_copy.h"

#include <string_view>

#include "common/number_format.h"

namespace tav {

namespace {

// A line shorter than the prefix compares unequal, since substr stops at the line's end; an empty
// line is simply no match.
bool StartsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

void WriteWarningBlock(const EngineState& e, TextOut& report) {
    report.EndLine();
    report.Print("      Warning !  Dummy relationships were used for the following:").EndLine();
    report.EndLine();
    bool listed = false;
    for (int f = 1; f <= 22; ++f) {
        // A nonzero entry 29 in a factor's table marks its relationship as a dummy.
        if (e.T[f][29] == 0) continue;
        report.Tab(24).Print(e.factorNames[f]).EndLine();
        listed = true;
    }
    if (!listed) report.Tab(24).Print("No dummy relationships used").EndLine();
}

void ExtractLastLines(ReportPages& pages, LineFile& report, TextOut& dest, bool toBatchFile,
                      bool lastRun) {
    // A report that ends before the page does gives a shorter extract, never a read past its end.
    for (int i = 0; i < 3 && !report.AtEnd(); ++i)
        dest.Print(MidText(report.ReadLine(), 2)).EndLine();
    // With the title line and the three lines above, this puts the reader 32 lines into the page,
    // so the count depends on the layout of WriteLrCalendar.
    for (int i = 0; i < 28 && !report.AtEnd(); ++i) report.ReadLine();
    int copied = 0;
    while (copied < 14 && !report.AtEnd()) {
        dest.Print(report.ReadLine()).EndLine();
        ++copied;
    }
    if (copied == 14) dest.Print(toBatchFile ? " " : "").EndLine();
    dest.Print(std::string(toBatchFile ? 113 : 108, '=')).EndLine();
    // The last run breaks the page without counting. In a batch of five complete runs, breaks
    // follow runs 3 and 5, and the counter is left at 1.
    if (lastRun) {
        dest.FormFeedLine();
    } else if (pages.CountExtract()) {
        dest.FormFeedLine();
    }
}

void CopyReportLines(ReportPages& pages, LineFile& report, TextOut& dest,
                     const CopyFilter& filter) {
    const std::string& mode = filter.reportMode;
    bool climateReached = false;
    bool predictionReached = false;
    while (!report.AtEnd()) {
        const std::string& line = report.ReadLine();
        bool write = false;
        // Once a title has been reached, the rest of the report passes. A mode that matches no
        // branch copies nothing.
        if (climateReached || predictionReached || mode == "FULL" || mode == "SOIL") {
            write = true;
        } else if (mode == "CLIMATE") {
            // A run stopped for a soil reason has no climate part: its stop lines go out whole.
            if (filter.soilStopped)
                write = true;
            else if (StartsWith(line, "THE CLIMATE"))
                write = climateReached = true;
        } else if (mode == "PREDICN") {
            if (filter.soilStopped)
                write = true;
            else if (StartsWith(line, "THE PREDI"))
                write = predictionReached = true;
        } else if (mode == "LASTLINES") {
            if (filter.soilStopped) {
                write = true;
            } else if (StartsWith(line, "THE PREDI")) {
                ExtractLastLines(pages, report, dest, filter.toBatchFile, filter.lastRun);
                return;
            }
        }
        if (write) dest.Print(line).EndLine();
    }
}

}  // namespace tav
