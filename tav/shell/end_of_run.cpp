#include "tav/shell/end_of_run.h"

#include <string_view>

#include "tav/engine/prediction_page.h"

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

void CopyReport(EngineState& e, const std::string& reportPath, TextOut& dest,
                const CopyFilter& filter) {
    LineFile report(reportPath);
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
                ExtractLastLines(e, report, dest, filter.toBatchFile, filter.lastRun);
                return;
            }
        }
        if (write) dest.print(line).endLine();
    }
}

void EndRun(TavState& st, ReportFile& report, bool soilStopped) {
    ChainContext& c = st.context;
    Console& screen = st.screen;

    if (!soilStopped) WriteWarningBlock(st.engine, report.out());
    report.close();
    screen.endLine();

    // A standalone run to a file keeps its report as it is; a batch to a file appends the
    // filtered report to the batch output file; everything else goes to the printer.
    const bool keepReport = st.toFile() && !st.batch();
    const bool toBatchFile = st.toFile() && st.batch();
    const bool lastLines = c.reportMode == "LASTLINES";
    const bool lastRun = st.runIndex > 0 && st.runIndex == st.runCount();
    CopyFilter filter{c.reportMode, soilStopped, toBatchFile, lastRun};
    if (!keepReport) {
        if (toBatchFile) {
            // The run's result and its page break reach the batch output file in one step.
            appendAtomically(c.permanentOutputFile, [&](TextOut& out) {
                CopyReport(st.engine, report.workPath(), out, filter);
                if (!lastLines) out.formFeedLine();
            });
        } else {
            CopyReport(st.engine, report.workPath(), st.printer, filter);
        }
        screen.endLine();
    }

    st.setupStage = 5;
    st.plantChanged = st.soilChanged = st.climateChanged = 0;
    st.engine.qf = 0;
    st.engine.climatePassFlag = false;
    st.engine.soilPassFlag = false;

    if (keepReport) {
        report.keep();
        return;
    }
    report.discard();
    removeFile(report.path());  // an earlier report of that name only fed the printer

    screen.endLine();
    if (!lastLines && !toBatchFile) st.printer.formFeedLine();
    st.printer.close();
}

}  // namespace tav
