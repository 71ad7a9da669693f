/*
 * Turns one prediction into bytes of the chosen format and looks after the engine state that a
 * batch carries from run to run. AppendRun lets Render compute and format a run, and turns a
 * FatalError into the format's error output through RenderError. ParsedRunList has the distinct
 * files read on a thread pool: files are added first, Finish waits for the reads, and InputsOf
 * then finds a run's files by index. ReplayRun and Replayer move a state past earlier runs without
 * writing anything.
 */
#include "tav/cli/run_output.h"

#include <set>

#include "common/errors.h"
#include "tav/cli/subcommand.h"
#include "tav/cli/text_run.h"
#include "tav/engine/carry_over.h"
#include "tav/engine/cut_short.h"
#include "tav/engine/factors.h"
#include "tav/render/html/html_report.h"
#include "tav/render/json/result_json.h"

namespace tav::cli {

namespace {

// The run's bytes in the chosen format, computed on `state`.
void Render(std::string& out, RunState& state, const PredictionFiles& files, const RunInputs* in,
            long long run, const RunOptions& o) {
    // Text is rendered from the engine and page counter in `state`, not from a PredictionResult,
    // so it leaves before the shared path below.
    if (o.format == Format::Text) {
        TextReportOptions t;
        t.mode = o.mode;
        t.header = o.header && !o.batch;
        t.userName = o.user;
        t.batchPiece = o.batch;
        // A single prediction counts as the last run. In a batch with lastRun 12, run 12 gets true
        // and run 11 false.
        t.lastRun = !o.batch || run == o.lastRun;
        out += in ? TextReportParsed(state, files, *in->plant, *in->soil, in->climate, t)
                  : TextReport(state, files, t);
        return;
    }
    // One result per thread, its storage reused from run to run.
    thread_local PredictionResult result;
    if (in) {
        PredictParsed(state.engine, files, *in->plant, *in->soil, *in->climate, result);
        AddCutShortWarnings(result, *in);
    } else {
        result = PredictFromFiles(state.engine, files);
    }
    switch (o.format) {
        case Format::Csv:
            csv::AppendRows(out, o.table, run, result, {o.crlf});
            break;
        case Format::Json:
        case Format::Jsonl:
            // Outside a batch 0 stands in for the run number.
            json::AppendResult(out, result, o.batch ? run : 0);
            out += o.crlf ? "\r\n" : "\n";
            break;
        case Format::Html:
            // A batch's runs become records of its page; one prediction is a page of its own.
            out += o.batch ? html::RunRecord(result, run, o.htmlSections, o.htmlDate, o.htmlPages)
                           : html::RenderPredictionPage(result, {o.htmlDate});
            break;
        case Format::Text:
            break;
    }
}

void RenderError(std::string& out, const PredictionFiles& files, long long run,
                 const std::string& message, const RunOptions& o) {
    switch (o.format) {
        case Format::Csv:
            // The CSV rows get the run and its files but not the message, which AppendRun's caller
            // still receives.
            csv::AppendErrorRows(out, o.table, run, files, {o.crlf});
            break;
        case Format::Json:
        case Format::Jsonl:
            json::AppendError(out, files, message, o.batch ? run : 0);
            out += o.crlf ? "\r\n" : "\n";
            break;
        case Format::Html:
            // A failed single prediction adds no HTML at all, so its message is found only in
            // AppendRun's return value.
            if (o.batch) {
                out += html::ErrorRecord(files.plantName, files.soilName, files.climateName,
                                         message, run, o.htmlSections, o.htmlPages);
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
    // Reached only by a value outside the enum.
    return "";
}

std::string OutputHead(const RunOptions& options) {
    if (options.format == Format::Csv) return csv::Header(options.table, {options.crlf});
    return {};
}

// The cache hands each read to the pool as a task. The pool is held by reference here and in that
// callback, so it must outlive this object.
ParsedRunList::ParsedRunList(batch::ThreadPool& pool)
    : pool_(pool),
      files_([&pool](std::function<void()> read) { pool.AddTask(std::move(read)); },
             /*wholeClimates=*/true) {
    pool_.StartTasks();
}

ParsedRunList::~ParsedRunList() {
    // A batch that stopped while reading its run list: the pool's threads are let go.
    try {
        // Queued reads must end before files_ is destroyed. An exception leaving a destructor
        // would end the program, so a read's failure is dropped here.
        Finish();
    } catch (...) {
    }
}

void ParsedRunList::Add(int k, const PredictionFiles& f) {
    // The order of the calls is the index: the third plant added is found under index 2. The
    // pointers lead into files_, so they are good only while this object lives.
    if (k == 0)
        plants_.push_back(&files_.Plant(f.plantPath));
    else if (k == 1)
        soils_.push_back(&files_.Soil(f.soilPath));
    else
        climates_.push_back(&files_.Climate(f.climatePath));
}

void ParsedRunList::AddAll(const RunList& runs) {
    for (const PredictionFiles& f : runs.Plants()) Add(0, f);
    for (const PredictionFiles& f : runs.Soils()) Add(1, f);
    for (const PredictionFiles& f : runs.Climates()) Add(2, f);
}

void ParsedRunList::Finish() {
    if (finished_) return;
    // Set before the wait, which can throw: the destructor's later call then returns at once
    // instead of waiting again.
    finished_ = true;
    pool_.FinishTasks();
    // Each file's signs of being cut short, once however many runs read it (a list may name a
    // file twice), in the order of the run list.
    std::set<const void*> told;
    // insert().second is true only for an address not seen before, so a file listed at indices 0
    // and 3 is told once. Pointers to void let the three kinds share one set.
    for (const ParsedPlant* plant : plants_)
        if (told.insert(plant).second) PrintCutShortWarnings(CutShortNotes(*plant));
    for (const ParsedSoil* soil : soils_)
        if (told.insert(soil).second) PrintCutShortWarnings(CutShortNotes(*soil));
    for (const ParsedClimate* climate : climates_)
        if (told.insert(climate).second && !climate->error)
            PrintCutShortWarnings(CutShortNotes(climate->input));
}

RunInputs ParsedRunList::InputsOf(const RunList::Indices& i) const {
    // The indices are not checked and must be below the number of files added of their kind. What
    // the pointers lead to may be read only after Finish.
    return {plants_[static_cast<std::size_t>(i.plant)], soils_[static_cast<std::size_t>(i.soil)],
            climates_[static_cast<std::size_t>(i.climate)]};
}

void PrintCutShortWarnings(const std::vector<CutShortNote>& notes) {
    for (const CutShortNote& note : notes)
        PrintError(note.path + ":" + std::to_string(note.line) + ": warning: " + note.text);
}

void AddCutShortWarnings(PredictionResult& result, const RunInputs& inputs) {
    const auto add = [&](const std::vector<CutShortNote>& notes) {
        for (const CutShortNote& note : notes) result.warnings.push_back(NoteText(note));
    };
    // All three pointers must be set. The notes follow in the order plant, soil, climate, and a
    // climate with a read error adds none.
    add(CutShortNotes(*inputs.plant));
    add(CutShortNotes(*inputs.soil));
    if (!inputs.climate->error) add(CutShortNotes(inputs.climate->input));
}

RunState FreshState() {
    RunState e;
    LoadFactorNames(e.engine);
    return e;
}

std::string AppendRun(std::string& out, RunState& state, const PredictionFiles& files,
                      const RunInputs* inputs, long long run, const RunOptions& options) {
    // A run may fail halfway through its output. If `out` held 500 bytes and the run added 120
    // before failing, it is cut back to 500 and the error output follows from there. Only
    // FatalError is handled so; other exceptions pass to the caller with `out` as it stands.
    const std::size_t size = out.size();
    try {
        Render(out, state, files, inputs, run, options);
        return {};
    } catch (const FatalError& e) {
        out.resize(size);
        std::string message = ErrorText(e);
        RenderError(out, files, run, message, options);
        return message;
    }
}

void ReplayRun(RunState& state, const PredictionFiles& files, const RunInputs* inputs,
               const RunOptions& options) {
    const bool extracts = options.format == Format::Text && options.mode == "LASTLINES";
    const Replay depth = extracts ? Replay::WithExtracts : Replay::CarriedState;
    try {
        // Nothing is rendered, but a true result must still be counted in state.pages, or later
        // text reports would start from a different page count.
        const bool extract = inputs ? ReplayCarryOver(state.engine, files, *inputs->plant,
                                                      *inputs->soil, inputs->climate, depth)
                                    : ReplayCarryOver(state.engine, files, depth);
        if (extract) state.pages.CountExtract();
    } catch (const FatalError&) {
        // What the run changed before it failed stays, as in the batch itself.
    }
}

bool Replayer::Changes(const RunInputs* inputs, const RunOptions& options) const {
    const bool extracts = options.format == Format::Text && options.mode == "LASTLINES";
    // Comparing addresses is enough because runs of one list share their parsed files. Over P1 S1
    // C1, P1 S1 C2 and P2 S1 C1, the first and third change the state and the second does not, as
    // the climate is not compared. Without inputs there is nothing to compare, so the run counts
    // as a change.
    return !inputs || extracts || inputs->plant != plant_ || inputs->soil != soil_;
}

void Replayer::Advance(const PredictionFiles& files, const RunInputs* inputs,
                       const RunOptions& options) {
    if (!Changes(inputs, options)) return;
    ReplayRun(state_, files, inputs, options);
    // After a run without inputs both become null, so the next run with parsed files is replayed
    // whatever they are.
    plant_ = inputs ? inputs->plant : nullptr;
    soil_ = inputs ? inputs->soil : nullptr;
}

}  // namespace tav::cli
