/*
 * Turns one set of input files into report text: it checks the mode, computes the run, writes the
 * whole report into memory and, for a batch piece or "LASTLINES", filters that text by mode. The
 * engine state is reset after the run, also when an exception ends it. Batch pieces that share
 * pages must use the same state, because the extract counts its page breaks there.
 */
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
#include "tav/render/text/run_report.h"

namespace tav {

namespace {

bool knownMode(const std::string& mode) {
    return mode == "FULL" || mode == "SOIL" || mode == "CLIMATE" || mode == "PREDICN" ||
           mode == "LASTLINES";
}

}  // namespace

std::string TextReportParsed(EngineState& state, const PredictionFiles& files,
                             const ParsedPlant& plant, const ParsedSoil& soil,
                             const ParsedClimate* climate, const TextReportOptions& options,
                             PredictionResult* result) {
    // An unknown mode is refused before the try block, while the state is still untouched.
    if (!knownMode(options.mode)) {
        const std::string why = "unknown report mode \"" + options.mode +
                                "\" (FULL, SOIL, CLIMATE, PREDICN or LASTLINES)";
        throw FatalError(why, "", 0, why);
    }
    StringOut report("\r\n");
    FileRun setting(files, options.mode, report);
    RunContext& run = setting.run();
    run.plantPath = plant.path;
    run.soilPath = soil.path;
    if (climate) run.climatePath = climate->input.path;
    try {
        if (options.mode == "FULL" && options.header && !options.batchPiece) {
            // Date and time are replaced one by one, so a caller that gives both gets the same
            // header each time.
            Clock& clock = systemClock();
            const std::string date =
                options.date.empty() ? dayMonthYear(clock.date()) : options.date;
            const std::string time = options.time.empty() ? clock.time() : options.time;
            WriteReportHeader(report, date, time, options.userName, run.plantName);
        }
        const ClimateSource source =
            climate ? ClimateSource{&climate->input, climate->error} : ClimateSource{};
        const RunEnd end = ComputeRun(state, run.steps(), plant, soil, source);
        WriteRunReport(state, run, plant, end);
        // A quality stop counts as stopped too, so it gets no warning block and the filter lets
        // its lines through.
        const bool stopped = end != RunEnd::Complete;
        if (!stopped) WriteWarningBlock(state, report);
        // The result is collected before the reset, while the state still belongs to this run.
        if (result)
            CollectResult(state, run.context,
                          RunNames{run.plantName, run.soilName, run.climateName}, end, *result);
        EndOfRunReset(state);
        // A single report needs no filter in the other modes, since the section writers have
        // already followed the mode; "LASTLINES" still has to be cut down.
        if (!options.batchPiece && options.mode != "LASTLINES") return report.text();

        LineFile lines = LineFile::fromText("report", report.text());
        // A completed run in "LASTLINES" gets its form feeds from ExtractLastLines. A stopped run
        // does not get that far, which is why the last one is closed below.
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

std::string TextReport(EngineState& state, const PredictionFiles& files,
                       const TextReportOptions& options, PredictionResult* result) {
    // Plant and soil are parsed before the call is made, so a refused file is reported even if the
    // mode is unknown as well. The null pointer means that no parsed climate is handed in.
    return TextReportParsed(state, files, ParsePlantFile(files.plantPath),
                            ParseSoilFile(files.soilPath), nullptr, options, result);
}

}  // namespace tav
