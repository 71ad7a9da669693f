#include "tav/console/end_of_run.h"

#include "tav/console/report_notice.h"

namespace tav {

void CopyReport(ReportPages& pages, const std::string& reportPath, TextOut& dest,
                const CopyFilter& filter) {
    LineFile report(reportPath);
    CopyReportLines(pages, report, dest, filter);
}

void CopyReport(ReportPages& pages, const ReportFile& report, TextOut& dest,
                const CopyFilter& filter) {
    if (!report.InMemory()) {
        CopyReport(pages, report.WorkPath(), dest, filter);
        return;
    }
    LineFile lines = LineFile::FromText(report.WorkPath(), report.Text());
    CopyReportLines(pages, lines, dest, filter);
}

void EndRun(TavState& st, ReportFile& report, bool soilStopped) {
    ChainContext& c = st.context;
    Console& screen = st.screen;

    if (!soilStopped) WriteWarningBlock(st.engine, report.Out());
    report.Close();
    screen.EndLine();

    // A standalone run to a file keeps its report as it is; a batch to a file appends the
    // filtered report to the batch output file; everything else goes to the printer.
    const bool keepReport = st.ToFile() && !st.Batch();
    const bool toBatchFile = st.ToFile() && st.Batch();
    const bool lastLines = c.reportMode == "LASTLINES";
    const bool lastRun = st.runIndex > 0 && st.runIndex == st.RunTotal();
    CopyFilter filter{c.reportMode, soilStopped, toBatchFile, lastRun};
    // In mode LASTLINES the extracts make the page breaks; a last run that stopped for a soil
    // reason has no extract, so it ends the batch's last page itself.
    const bool formFeed = !lastLines || (soilStopped && lastRun);
    if (!keepReport) {
        if (toBatchFile) {
            // The run's result and its page break reach the batch output file in one step.
            AppendAtomically(c.permanentOutputFile, [&](TextOut& out) {
                CopyReport(st.pages, report, out, filter);
                if (formFeed) out.FormFeedLine();
            });
        } else {
            CopyReport(st.pages, report, st.printer, filter);
        }
        screen.EndLine();
    }

    if (st.Standalone()) st.reportNotice = ReportDestination(st);

    st.setupStage = 5;
    st.plantChanged = st.soilChanged = st.climateChanged = 0;
    st.engine.qf = 0;
    st.engine.climatePassFlag = false;
    st.engine.soilPassFlag = false;

    if (keepReport) {
        report.Keep();
        return;
    }
    report.Discard();
    // An earlier report of that name only fed the printer. In a batch loop whose reports stay in
    // memory it is gone after the first run: nothing makes it again.
    if (!report.InMemory() || st.runIndex == 0 || !st.reportFileRemoved) RemoveFile(report.Path());
    if (report.InMemory() && st.runIndex > 0) st.reportFileRemoved = true;

    screen.EndLine();
    if (formFeed && !toBatchFile) st.printer.FormFeedLine();
    st.printer.Close();
}

}  // namespace tav
