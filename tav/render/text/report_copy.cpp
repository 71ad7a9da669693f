#include "tav/render/text/report_copy.h"

#include <string_view>

#include "common/number_format.h"

namespace tav {

namespace {

bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

void WriteWarningBlock(const EngineState& e, TextOut& report) {
    report.endLine();
    report.print("      Warning !  Dummy relationships were used for the following:").endLine();
    report.endLine();
    bool listed = false;
    for (int f = 1; f <= 22; ++f) {
        if (e.T[f][29] == 0) continue;
        report.tab(24).print(e.factorNames[f]).endLine();
        listed = true;
    }
    if (!listed) report.tab(24).print("No dummy relationships used").endLine();
}

void ExtractLastLines(ReportPages& pages, LineFile& report, TextOut& dest, bool toBatchFile,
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
    } else if (pages.countExtract()) {
        dest.formFeedLine();
    }
}

void CopyReportLines(ReportPages& pages, LineFile& report, TextOut& dest,
                     const CopyFilter& filter) {
    const std::string& mode = filter.reportMode;
    bool climateReached = false;
    bool predictionReached = false;
    while (!report.atEnd()) {
        const std::string& line = report.readLine();
        bool write = false;
        if (climateReached || predictionReached || mode == "FULL" || mode == "SOIL") {
            write = true;
        } else if (mode == "CLIMATE") {
            // A run stopped for a soil reason has no climate part: its stop lines go out whole.
            if (filter.soilStopped)
                write = true;
            else if (startsWith(line, "THE CLIMATE"))
                write = climateReached = true;
        } else if (mode == "PREDICN") {
            if (filter.soilStopped)
                write = true;
            else if (startsWith(line, "THE PREDI"))
                write = predictionReached = true;
        } else if (mode == "LASTLINES") {
            if (filter.soilStopped) {
                write = true;
            } else if (startsWith(line, "THE PREDI")) {
                ExtractLastLines(pages, report, dest, filter.toBatchFile, filter.lastRun);
                return;
            }
        }
        if (write) dest.print(line).endLine();
    }
}

}  // namespace tav
