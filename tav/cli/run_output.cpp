#include "tav/cli/run_output.h"

#include "common/errors.h"
#include "tav/cli/subcommand.h"
#include "tav/engine/carry_over.h"
#include "tav/engine/factors.h"
#include "tav/render/html/html_report.h"
#include "tav/render/json/result_json.h"
#include "tav/render/text/text_report.h"

namespace tav::cli {

namespace {

// The run's bytes in the chosen format, computed on `state`.
void render(std::string& out, EngineState& state, const PredictionFiles& files, long long run,
            const RunOptions& o) {
    if (o.format == Format::Text) {
        TextReportOptions t;
        t.mode = o.mode;
        t.header = o.header && !o.batch;
        t.userName = o.user;
        t.batchPiece = o.batch;
        t.lastRun = !o.batch || run == o.lastRun;
        out += TextReport(state, files, t);
        return;
    }
    const PredictionResult result = PredictFromFiles(state, files);
    switch (o.format) {
        case Format::Csv:
            csv::appendRows(out, o.table, run, result);
            break;
        case Format::Json:
        case Format::Jsonl:
            json::appendResult(out, result, o.batch ? run : 0);
            out += '\n';
            break;
        case Format::Html:
            // A batch's runs become records of its page; one prediction is a page of its own.
            out += o.batch ? html::RunRecord(result, run, o.htmlSections, o.htmlDate)
                           : html::RenderPredictionPage(result, {o.htmlDate});
            break;
        case Format::Text:
            break;
    }
}

void renderError(std::string& out, const PredictionFiles& files, long long run,
                 const std::string& message, const RunOptions& o) {
    switch (o.format) {
        case Format::Csv:
            csv::appendErrorRows(out, o.table, run, files);
            break;
        case Format::Json:
        case Format::Jsonl:
            json::appendError(out, files, message, o.batch ? run : 0);
            out += '\n';
            break;
        case Format::Html:
            if (o.batch) {
                out += html::ErrorRecord(files.plantName, files.soilName, files.climateName,
                                         message, run, o.htmlSections);
            }
            break;
        case Format::Text:
            break;  // a report has no place for a run that was not made
    }
}

}  // namespace

const char* FormatName(Format format) {
    switch (format) {
        case Format::Text:
            return "text";
        case Format::Json:
            return "json";
        case Format::Jsonl:
            return "jsonl";
        case Format::Csv:
            return "csv";
        case Format::Html:
            return "html";
    }
    return "";
}

std::string OutputHead(const RunOptions& options) {
    if (options.format == Format::Csv) return std::string(csv::header(options.table));
    return {};
}

EngineState FreshState() {
    EngineState e;
    LoadFactorNames(e);
    return e;
}

std::string AppendRun(std::string& out, EngineState& state, const PredictionFiles& files,
                      long long run, const RunOptions& options) {
    const std::size_t size = out.size();
    try {
        render(out, state, files, run, options);
        return {};
    } catch (const FatalError& e) {
        out.resize(size);
        std::string message = ErrorText(e);
        renderError(out, files, run, message, options);
        return message;
    }
}

void ReplayRun(EngineState& state, const PredictionFiles& files, const RunOptions& options) {
    const bool extracts = options.format == Format::Text && options.mode == "LASTLINES";
    try {
        ReplayCarryOver(state, files, extracts ? Replay::WithExtracts : Replay::CarriedState);
    } catch (const FatalError&) {
        // What the run changed before it failed stays, as in the batch itself.
    }
}

}  // namespace tav::cli
