#include "tav/cli/run_output.h"

#include <utility>

#include "common/errors.h"
#include "tav/cli/subcommand.h"
#include "tav/render/json/result_json.h"

namespace tav::cli {

namespace {

// The run's bytes in the chosen format, computed on `state`.
void render(std::string& out, EngineState& state, const PredictionFiles& files, long long run,
            const RunOptions& o) {
    if (o.format == Format::Text) {
        throw FatalError("the text format is not available yet");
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
    }
    return "";
}

std::string OutputHead(const RunOptions& options) {
    if (options.format == Format::Csv) return std::string(csv::header(options.table));
    return {};
}

std::string AppendRun(std::string& out, EngineState& state, EngineState& spare,
                      const PredictionFiles& files, long long run, const RunOptions& options) {
    spare = state;
    const std::size_t size = out.size();
    try {
        render(out, spare, files, run, options);
        std::swap(state, spare);
        return {};
    } catch (const FatalError& e) {
        out.resize(size);
        const std::string message = ErrorText(e);
        ReplayRun(state, spare, files, options);
        renderError(out, files, run, message, options);
        return message;
    }
}

void ReplayRun(EngineState& state, EngineState& spare, const PredictionFiles& files,
               const RunOptions& options) {
    spare = state;
    try {
        std::string scratch;
        render(scratch, spare, files, 0, options);
        std::swap(state, spare);
    } catch (const FatalError&) {
        // The run cannot be made: the state stays as it was before it.
    }
}

}  // namespace tav::cli
