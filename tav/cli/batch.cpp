#include "tav/cli/batch.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iterator>
#include <set>
#include <thread>

#include "batch/fingerprint.h"
#include "batch/output_file.h"
#include "batch/progress.h"
#include "common/climate_kind.h"
#include "common/files.h"
#include "tav/cli/batch_runner.h"
#include "tav/cli/piece.h"
#include "tav/cli/record.h"
#include "tav/cli/report_options.h"
#include "tav/cli/run_list.h"
#include "tav/cli/subcommand.h"
#include "tav/render/html/html_report.h"

namespace tav::cli {

namespace fs = std::filesystem;

namespace {

// The batch's buffers (a chunk's bytes, a thread's output buffer) are a few hundred kilobytes
// each. By default the C library maps each such block on its own and unmaps it when it is freed,
// and gives the top of a thread's heap back when it is free: each of those is a page-table change
// that every core running the batch must hear of, and they came in bursts as the threads ended.
// The batch is short-lived: its memory stays in its heaps until it ends.
void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

// FNV-1a 64 of what shapes the batch's bytes: the output choices, the run list and the bytes of
// every distinct input file (a file that cannot be read counts as its name alone).
std::string BatchFingerprint(const ReportChoices& choices, const RunList& runs) {
    std::uint64_t h = batch::kFnvOffset;
    const auto field = [&](std::string_view text) {
        h = batch::Fnv1a(text, h);
        h = batch::Fnv1a(std::string_view("\0", 1), h);
    };
    field(choices.format);
    if (choices.format == "csv") field(choices.table);
    if (choices.crlf) field("crlf");
    if (choices.format == "text") {
        field(choices.mode);
        field(choices.user);
    }
    // The run list: its files, then each run's three among them (by arithmetic for a
    // combination of lists).
    std::set<std::string> paths;
    field(runs.Combined() ? "combination" : "run list");
    for (const PredictionFiles& f : runs.Plants()) {
        field(f.plantPath);
        paths.insert(f.plantPath);
    }
    field("");
    for (const PredictionFiles& f : runs.Soils()) {
        field(f.soilPath);
        paths.insert(f.soilPath);
    }
    field("");
    for (const PredictionFiles& f : runs.Climates()) {
        field(f.climatePath);
        field(std::to_string(f.climateKind));
        paths.insert(f.climatePath);
    }
    field(std::to_string(runs.Size()));
    if (!runs.Combined()) {
        RunList::Cursor cursor(runs);
        for (long long r = 1; r <= runs.Size(); ++r) {
            const RunList::Indices i = cursor.Next();
            const int three[3] = {i.plant, i.soil, i.climate};
            h = batch::Fnv1a(std::string_view(reinterpret_cast<const char*>(three), sizeof three),
                             h);
        }
    }
    for (const std::string& path : paths) {
        field(path);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            field("(unreadable)");
            continue;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        field(bytes);
    }
    return batch::HexText(h);
}

}  // namespace

int RunBatch(int argc, char** argv) {
    CLI::App app(
        "Makes every prediction of a run list and writes them in run-list order to standard\n"
        "output (or -o FILE). The lists give every combination, plants outermost and climates\n"
        "innermost; quoted glob patterns are expanded, sorted by name. Runs carry over the\n"
        "program's state as a TAV batch does: soil items a file leaves out keep the earlier\n"
        "file's values. A run that fails gets a row with stop \"error\", the batch goes on, and "
        "the\n"
        "exit status is 1.\n",
        "tav batch");
    std::vector<std::string> plants, soils, climates;
    std::string runList, plantDir = kGeneralPlantDirectory, kind, output, shardText;
    ReportChoices choices;
    int jobs = 0;
    bool quiet = false;
    app.add_option("--plants", plants,
                   "plant files: comma-separated paths or quoted glob patterns (repeatable)")
        ->expected(1)
        ->take_all()
        ->type_name("LIST");
    app.add_option("--soils", soils, "soil files, as --plants")
        ->expected(1)
        ->take_all()
        ->type_name("LIST");
    app.add_option("--climates", climates, "climate files, as --plants")
        ->expected(1)
        ->take_all()
        ->type_name("LIST");
    std::string record;
    app.add_option("--record", record,
                   "a climate record (a climate table with a year column) instead of "
                   "--climates: every year of every station predicted from a fresh state")
        ->type_name("TABLE");
    app.add_option("--run-list", runList, "a MULTFILE.TMP run list instead of the three lists")
        ->type_name("FILE");
    app.add_option("--plant-dir", plantDir,
                   "folder of the run list's plant files (default PLANTS/GENERAL/)")
        ->type_name("DIR");
    app.add_option("--kind", kind,
                   "climate kind, 1 to 6 or CML CMV CTL CTV CWL CWV (needed with --run-list; "
                   "default: each climate file's extension)")
        ->type_name("K");
    AddReportOptions(app, choices, "csv", {"csv", "jsonl", "text", "html", "json"});
    std::string sectionsText = "none";
    app.add_option("--html-sections", sectionsText,
                   "runs with their full section in an HTML page: none (the page is the "
                   "overview: index and table of runs), all, auto (every run up to " +
                       std::to_string(html::kLargeBatchRuns) +
                       " runs, none above), pages (a page of its own for every run, in the "
                       "folder FILE_runs beside -o FILE); default none")
        ->check(CLI::IsMember({"auto", "all", "none", "pages"}))
        ->type_name("WHICH");
    app.add_option("-o,--output", output, "write to FILE (under a work name, then renamed)")
        ->check(NamesAFile())
        ->type_name("FILE");
    app.add_option("--jobs", jobs, "threads (default: every core); the output is the same")
        ->type_name("N")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // The option is read as a whole number after this check; only its sign is seen.
                const bool positive = !text.empty() &&
                                      text.find_first_not_of("0123456789") == std::string::npos &&
                                      text.find_first_not_of('0') != std::string::npos;
                return positive ? std::string() : "give a whole number of 1 or more, not " + text;
            },
            "N"));
    app.add_option("--shard", shardText,
                   "make only the I-th of N contiguous slices of the run list (needs -o; writes "
                   "FILE.piece.json beside FILE for tav merge)")
        ->type_name("I/N");
    app.add_flag("--quiet", quiet, "no progress line on standard error");

    return RunSubcommand(app, argc, argv, [&]() -> int {
        if (!record.empty()) {
            if (!climates.empty() || !runList.empty() || !kind.empty())
                throw UsageError(
                    "--record goes with --plants and --soils (not with --climates, --run-list "
                    "or --kind)");
            return RunRecordChoices({plants, soils, record, output, "", {}, jobs, shardText},
                                    choices);
        }
        if (choices.table == "risk") throw UsageError("--table risk goes with --record");
        if (choices.format == "json")
            throw UsageError("--format json (a record's summary) goes with --record");
        const bool lists = !plants.empty() || !soils.empty() || !climates.empty();
        if (lists == !runList.empty())
            throw UsageError("give either --plants, --soils and --climates, or --run-list");
        if (runList.empty() && app.count("--plant-dir") > 0)
            throw UsageError("--plant-dir goes with --run-list");
        const int k = kind.empty() ? 0 : ParseKind(kind);
        if (jobs == 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        KeepFreedMemory();
        // Started first, so that the threads start while the run list is read.
        batch::ThreadPool pool(BatchThreads(jobs));
        // The input files are read on the pool's threads as the run list names them.
        ParsedRunList parsed(pool);
        RunList runs;
        if (lists) {
            if (plants.empty() || soils.empty() || climates.empty())
                throw UsageError("--plants, --soils and --climates are all needed");
            runs = RunList::Combine(ExpandPathLists(plants, "--plants"),
                                    ExpandPathLists(soils, "--soils"),
                                    ExpandPathLists(climates, "--climates"), k);
        } else {
            if (k == 0) throw UsageError("--run-list needs --kind");
            const RunList::NewFile newFile = [&](int kindOfFile, const PredictionFiles& f) {
                parsed.Add(kindOfFile, f);
            };
            runs = RunList::Read(runList, plantDir, k, &newFile, &pool);
        }

        RunOptions options = MakeRunOptions(choices);
        options.batch = true;
        options.lastRun = runs.Size();
        Shard shard;
        const bool sharded = !shardText.empty();
        if (sharded) {
            shard = ParseShard(shardText);
            if (output.empty() || output == "-")
                throw UsageError("--shard needs -o FILE (the piece and its sidecar are files)");
        }
        const long long total = runs.Size();
        const RunRange range = SliceOf(shard, total);

        const bool page = options.format == Format::Html;
        if (page && sharded)
            throw UsageError(
                "--format html makes one page of the whole batch; it does not go "
                "with --shard");
        if (!page && app.count("--html-sections") > 0)
            throw UsageError("--html-sections goes with --format html");
        // An HTML page has its index and table before the runs' sections: the page keeps a small
        // summary of each run (the sections go to a temporary file) and is written at the end.
        html::PageOptions pageOptions{"", *html::ParseSectionPolicy(sectionsText)};
        if (!page) pageOptions.sections = html::SectionPolicy::None;
        if (pageOptions.sections == html::SectionPolicy::Pages) {
            std::error_code ec;
            if (output.empty() || output == "-" ||
                (fs::exists(output, ec) && !fs::is_regular_file(output, ec)))
                throw UsageError(
                    "--html-sections pages needs -o FILE (the runs' pages go to the folder "
                    "FILE_runs beside it)");
            // "batch.html" -> "batch_runs/", linked from the page as "batch_runs/run-N.html".
            std::string stem = output;
            for (const char* ext : {".html", ".htm", ".HTML", ".HTM"}) {
                const std::string e(ext);
                if (stem.size() > e.size() &&
                    stem.compare(stem.size() - e.size(), e.size(), e) == 0) {
                    stem.resize(stem.size() - e.size());
                    break;
                }
            }
            pageOptions.pagesDir = stem + "_runs";
            pageOptions.pagesLink = BaseName(stem) + "_runs";
        }
        // The sections wait beside an output file (on its disk), not in a /tmp that may be
        // memory; a device or standard output leaves it to $TMPDIR or /var/tmp.
        std::error_code spillEc;
        if (!output.empty() && output != "-" &&
            (!fs::exists(output, spillEc) || fs::is_regular_file(output, spillEc))) {
            const fs::path parent = fs::path(output).parent_path();
            pageOptions.spillDir = parent.empty() ? "." : parent.string();
        }
        html::BatchPage htmlPage(pageOptions, page ? static_cast<std::size_t>(runs.Size()) : 0);
        options.htmlSections = htmlPage.WritesSections();
        options.htmlPages = htmlPage.WritesPages();
        options.htmlDate = htmlPage.Date();

        std::vector<std::string> inputs;
        if (!runList.empty()) inputs.push_back(runList);
        for (const auto* files : {&runs.Plants(), &runs.Soils(), &runs.Climates()})
            for (const PredictionFiles& f : *files)
                for (const std::string* p : {&f.plantPath, &f.soilPath, &f.climatePath})
                    if (!p->empty()) inputs.push_back(*p);
        batch::RefuseOutputOverInput(output, inputs);
        if (sharded) {
            batch::RefuseOutputOverInput(output + kPieceSuffix, inputs);
            RefuseReadOnly(output + kPieceSuffix);  // before the piece is made
        }
        if (runs.Combined()) parsed.AddAll(runs);
        parsed.Finish();
        batch::OutputFile out(output, sharded);
        out.Write(OutputHead(options));
        batch::Progress progress(range.last - range.first + 1, !quiet, batch::Progress::RunsLine);
        const long long failed = RunSlice(
            {&runs, &parsed, range.first, range.last}, options, &pool,
            [&](const std::string& bytes, const std::vector<std::string>& errors, long long done) {
                if (page)
                    htmlPage.AddRecords(bytes);
                else
                    out.Write(bytes);
                for (const std::string& e : errors) PrintError(e);
                progress.Update(done);
            });
        if (page) htmlPage.Write([&](std::string_view bytes) { out.Write(bytes); });
        out.Commit();
        if (sharded) {
            PieceInfo piece;
            piece.format = FormatName(options.format);
            piece.table = options.format == Format::Csv ? choices.table : "";
            piece.shard = shard;
            piece.runs = total;
            piece.range = range;
            piece.fingerprint = BatchFingerprint(choices, runs);
            piece.bytes = out.Size();
            piece.checksum = batch::HexText(out.Checksum());
            piece.data = BaseName(output);
            batch::OutputFile sidecar(output + kPieceSuffix);
            sidecar.Write(PieceText(piece));
            sidecar.Commit();
        }
        return failed > 0 ? kExitFailed : kExitOk;
    });
}

}  // namespace tav::cli
