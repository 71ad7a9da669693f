/*
 * Builds the report of a finished run in memory and, for a batch piece or mode "LASTLINES", passes
 * it through the copy filter. TextReportOf sets up its own context from the run's climate kind and
 * period labels, then writes header, run report and warning block to one buffer. That text is
 * returned as it is or read back line by line. Only the caller's ReportPages carries anything over
 * to the next run.
 */
#include "tav/render/text/text_report.h"

#include "common/chain_context.h"
#include "common/climate_kind.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"
#include "tav/engine/file_run.h"
#include "tav/render/text/report_header.h"
#include "tav/render/text/run_context.h"
#include "tav/render/text/run_report.h"

namespace tav {

void CheckReportMode(const std::string& mode) {
    // The comparison is exact, so "full" in small letters is refused.
    if (mode == "FULL" || mode == "SOIL" || mode == "CLIMATE" || mode == "PREDICN" ||
        mode == "LASTLINES")
        return;
    const std::string why =
        "unknown report mode \"" + mode + "\" (FULL, SOIL, CLIMATE, PREDICN or LASTLINES)";
    throw FatalError(why, "", 0, why);
}

std::string TextReportOf(const EngineState& state, RunEnd end, const PredictionFiles& files,
                         const ParsedPlant& plant, const TextReportOptions& options,
                         ReportPages& pages) {
    CheckReportMode(options.mode);
    // The report's setting as TAV's would be for this run: its climate kind, its mode and the
    // period headings the run read.
    ChainContext context;
    SetClimateSlots(context, *ClimateKindInfoOf(RunClimateKind(files)), "");
    // The table is made before the labels are copied, so it exists even when the run read no
    // climate file.
    context.NewPeriodHeadings();
    context.reportMode = options.mode;
    KeepPeriodHeadings(context, state);
    StringOut report("\r\n");
    // This holds references to the local context and report, so it must not outlive them. The null
    // observer means that no progress is shown.
    const RunContext run{context,
                         report,
                         nullptr,
                         plant.path,
                         PlantNameOf(files),
                         SoilNameOf(files),
                         ClimateNameOf(files)};

    if (options.mode == "FULL" && options.header && !options.batchPiece) {
        Clock& clock = SystemClock();
        const std::string date = options.date.empty() ? DayMonthYear(clock.Date()) : options.date;
        const std::string time = options.time.empty() ? clock.Time() : options.time;
        WriteReportHeader(report, date, time, options.userName, run.plantName);
    }
    WriteRunReport(state, run, plant, end);
    // Any end but Complete counts as stopped: the warning block is left out, and the filter lets
    // the whole report through in every mode.
    const bool stopped = end != RunEnd::Complete;
    if (!stopped) WriteWarningBlock(state, report);
    if (!options.batchPiece && options.mode != "LASTLINES") return report.Text();

    LineFile lines = LineFile::FromText("report", report.Text());
    StringOut piece("\r\n");
    // A completed "LASTLINES" run gets its page break inside this call, from ExtractLastLines; the
    // other modes get theirs below.
    CopyReportLines(pages, lines, piece,
                    CopyFilter{options.mode, stopped, /*toBatchFile=*/true, options.lastRun});
    // As TAV's end of run: a last run stopped for a soil reason ends its page itself.
    if (options.mode != "LASTLINES" || (stopped && options.lastRun)) piece.FormFeedLine();
    return piece.Text();
}

}  // namespace tav
