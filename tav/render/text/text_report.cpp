#include "tav/render/text/text_report.h"

#include "common/clock.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"
#include "tav/engine/collect_result.h"
#include "tav/engine/file_run.h"
#include "tav/engine/run_steps.h"
#include "tav/render/text/report_copy.h"
#include "tav/render/text/report_header.h"

namespace tav {

namespace {

bool knownMode(const std::string& mode) {
    return mode == "FULL" || mode == "SOIL" || mode == "CLIMATE" || mode == "PREDICN" ||
           mode == "LASTLINES";
}

}  // namespace

std::string TextReport(EngineState& state, const PredictionFiles& files,
                       const TextReportOptions& options, PredictionResult* result) {
    if (!knownMode(options.mode)) {
        const std::string why = "unknown report mode \"" + options.mode +
                                "\" (FULL, SOIL, CLIMATE, PREDICN or LASTLINES)";
        throw FatalError(why, "", 0, why);
    }
    StringOut report("\r\n");
    FileRun setting(files, options.mode, report);
    RunContext& run = setting.run();
    RunEnd end;
    try {
        if (options.mode == "FULL" && options.header && !options.batchPiece) {
            Clock& clock = systemClock();
            const std::string date =
                options.date.empty() ? dayMonthYear(clock.date()) : options.date;
            const std::string time = options.time.empty() ? clock.time() : options.time;
            WriteReportHeader(report, date, time, options.userName, run.plantName);
        }
        end = RunSteps(state, run, nullptr);
        const bool stopped = end != RunEnd::Complete;
        if (!stopped) WriteWarningBlock(state, report);
        if (result) *result = CollectResult(state, run, end);
        EndOfRunReset(state);
        if (!options.batchPiece && options.mode != "LASTLINES") return report.text();

        LineFile lines = LineFile::fromText("report", report.text());
        StringOut piece("\r\n");
        CopyReportLines(state, lines, piece,
                        CopyFilter{options.mode, stopped, /*toBatchFile=*/true, options.lastRun});
        // As TAV's end of run: a last run stopped for a soil reason ends its page itself.
        if (options.mode != "LASTLINES" || (stopped && options.lastRun)) piece.formFeedLine();
        return piece.text();
    } catch (...) {
        EndOfRunReset(state);
        throw;
    }
}

}  // namespace tav
