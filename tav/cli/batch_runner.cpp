#include "tav/cli/batch_runner.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "batch/ordered_runner.h"

namespace tav::cli {

namespace {

// A stretch of consecutive runs made by one worker. A batch keeps one for each slot of its
// ordered run and uses it again for a later stretch, its buffers with their storage.
struct Chunk {
    long long first = 0, last = 0;
    std::vector<RunList::Indices> runs;  // of first .. last
    RunState start;                      // the state before its first run
};

// Makes runs one after another on one thread. It keeps the file names of its run before: a
// batch keeps its plant and soil for many runs, and only the names that change are copied.
class RunMaker {
  public:
    RunMaker(const BatchSlice& slice, const RunOptions& options)
        : slice_(slice), options_(options) {}
    // Appends run `r` (indices `run`), made on `state`, to `bytes`; the message of a run that
    // fails goes to `errors`.
    void Make(std::string& bytes, RunState& state, const RunList::Indices& run, long long r,
              std::vector<std::string>& errors) {
        slice_.runs->FilesOf(run, files_, held_);
        const RunInputs inputs = slice_.parsed->InputsOf(run);
        std::string message = AppendRun(bytes, state, files_, &inputs, r, options_);
        if (!message.empty()) errors.push_back(std::move(message));
    }

  private:
    const BatchSlice& slice_;
    const RunOptions& options_;
    PredictionFiles files_;  // of the run with indices held_
    RunList::Indices held_{-1, -1, -1};
};

void MakeChunk(Chunk& c, RunMaker& maker, batch::ChunkOutput& out) {
    // The runs are written into a buffer of this thread's own, which stays in its cache, and
    // copied to the chunk once: the chunk's buffer was last read by the writer on another core.
    thread_local std::string bytes;
    bytes.clear();
    for (long long r = c.first; r <= c.last; ++r)
        maker.Make(bytes, c.start, c.runs[static_cast<std::size_t>(r - c.first)], r, out.errors);
    out.bytes.assign(bytes);
}

}  // namespace

int BatchThreads(int jobs) {
    if (jobs <= 1) return 0;
    // The runs are all computing: a thread more than the cores only waits for one. On more than
    // two cores one is left to this thread, which reads and replays the run list, and the writer.
    const long long cores = std::max(1u, std::thread::hardware_concurrency());
    const long long workers = std::min<long long>(cores > 2 ? cores - 1 : cores, kMaxJobs);
    return static_cast<int>(std::min<long long>(jobs, workers)) + 1;
}

long long RunSlice(const BatchSlice& slice, const RunOptions& options, batch::ThreadPool* pool,
                   const BatchSink& sink) {
    const RunList& runs = *slice.runs;
    RunList::Cursor cursor(runs);
    PredictionFiles files;
    RunInputs inputs;
    const long long count = slice.last - slice.first + 1;

    // The state the runs before the slice leave.
    auto state = std::make_unique<RunState>(FreshState());
    Replayer replayer(*state);
    // Brings the state past a run; the run's file names are made only when it changes the state.
    const auto replay = [&](const RunList::Indices& run) {
        inputs = slice.parsed->InputsOf(run);
        if (!replayer.Changes(&inputs, options)) return;
        runs.FilesOf(run, files);
        replayer.Advance(files, &inputs, options);
    };
    for (long long r = 1; r < slice.first; ++r) replay(cursor.Next());

    long long failed = 0;
    // Serial: each run's bytes go out as soon as it is made, in batches of a few runs.
    const auto runSerially = [&] {
        long long serialFailed = 0;
        std::string bytes;
        std::vector<std::string> errors;
        RunMaker maker(slice, options);
        for (long long r = slice.first; r <= slice.last; ++r) {
            maker.Make(bytes, *state, cursor.Next(), r, errors);
            if (bytes.size() >= (1u << 16) || !errors.empty() || r == slice.last) {
                serialFailed += static_cast<long long>(errors.size());
                sink(bytes, errors, r - slice.first + 1);
                bytes.clear();
                errors.clear();
            }
        }
        return serialFailed;
    };
    // One pool thread writes, the others make runs.
    const long long workers = pool ? pool->Size() - 1 : 0;
    if (workers < 1 || count <= 1) return runSerially();

    // Parallel: chunks of consecutive runs. This thread reads the run list and replays it to give
    // each chunk its starting state; the workers make the chunks; the writer hands finished
    // chunks to the sink in order.
    // A chunk is a share of the runs still to hand out, from 256 runs down to 8 near the end, so
    // that the workers finish together.
    // A run's HTML section is some 80 kB, so a page's chunks keep to the fewest runs: the ring
    // then holds a few megabytes whatever the batch.
    const long long most =
        options.format == Format::Html && (options.htmlSections || options.htmlPages) ? 8 : 256;
    const auto chunkRuns = [&](long long next) {
        return std::clamp<long long>((slice.last - next + 1) / (workers * 4), 8, most);
    };
    std::vector<Chunk> chunks(batch::OrderedWindow(*pool));
    std::vector<std::unique_ptr<RunMaker>> makers(static_cast<std::size_t>(pool->Size()));
    long long next = slice.first;
    batch::OrderedSteps steps;
    steps.prepare = [&](std::size_t slot) {
        if (next > slice.last) return false;
        Chunk& c = chunks[slot];
        c.first = next;
        c.last = std::min(slice.last, next + chunkRuns(next) - 1);
        next = c.last + 1;
        c.runs.resize(static_cast<std::size_t>(c.last - c.first + 1));
        for (RunList::Indices& run : c.runs) run = cursor.Next();
        c.start = *state;
        return true;
    };
    steps.advance = [&](std::size_t slot) {
        if (next <= slice.last)
            for (const RunList::Indices& run : chunks[slot].runs) replay(run);
    };
    steps.make = [&](int worker, std::size_t slot, batch::ChunkOutput& out) {
        std::unique_ptr<RunMaker>& maker = makers[static_cast<std::size_t>(worker)];
        if (!maker) maker = std::make_unique<RunMaker>(slice, options);
        MakeChunk(chunks[slot], *maker, out);
    };
    steps.sink = [&](std::size_t slot, const batch::ChunkOutput& out) {
        failed += static_cast<long long>(out.errors.size());
        sink(out.bytes, out.errors, chunks[slot].last - slice.first + 1);
    };
    batch::RunOrdered(*pool, steps);
    return failed;
}

}  // namespace tav::cli
