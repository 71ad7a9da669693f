#include "tav/cli/batch_runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tav::cli {

namespace {

// A stretch of consecutive runs made by one worker. A batch keeps a ring of them and uses each
// again for a later stretch, its buffers with their storage: memory freed on one thread and taken
// again on another would cost every chunk fresh pages.
struct Chunk {
    long long index = 0;  // in the batch's order of chunks
    long long first = 0, last = 0;
    std::vector<RunList::Indices> runs;  // of first .. last
    RunState start;                      // the state before its first run
    std::string bytes;
    std::vector<std::string> errors;
    std::exception_ptr failure;  // what stopped the worker making it
    bool done = false;
};

// Makes runs one after another on one thread. It keeps the file names of its run before: a
// batch keeps its plant and soil for many runs, and only the names that change are copied.
class RunMaker {
  public:
    RunMaker(const BatchSlice& slice, const RunOptions& options)
        : slice_(slice), options_(options) {}
    // Appends run `r` (indices `run`), made on `state`, to `bytes`; the message of a run that
    // fails goes to `errors`.
    void make(std::string& bytes, RunState& state, const RunList::Indices& run, long long r,
              std::vector<std::string>& errors) {
        slice_.runs->filesOf(run, files_, held_);
        const RunInputs inputs = slice_.parsed->inputs(run);
        std::string message = AppendRun(bytes, state, files_, &inputs, r, options_);
        if (!message.empty()) errors.push_back(std::move(message));
    }

  private:
    const BatchSlice& slice_;
    const RunOptions& options_;
    PredictionFiles files_;  // of the run with indices held_
    RunList::Indices held_{-1, -1, -1};
};

void makeChunk(Chunk& c, RunMaker& maker) {
    // The runs are written into a buffer of this thread's own, which stays in its cache, and
    // copied to the chunk once: the chunk's buffer was last read by the writer on another core.
    thread_local std::string bytes;
    bytes.clear();
    for (long long r = c.first; r <= c.last; ++r)
        maker.make(bytes, c.start, c.runs[static_cast<std::size_t>(r - c.first)], r, c.errors);
    c.bytes.assign(bytes);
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

long long RunSlice(const BatchSlice& slice, const RunOptions& options, ThreadPool* pool,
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
        inputs = slice.parsed->inputs(run);
        if (!replayer.changes(&inputs, options)) return;
        runs.filesOf(run, files);
        replayer.advance(files, &inputs, options);
    };
    for (long long r = 1; r < slice.first; ++r) replay(cursor.next());

    long long failed = 0;
    // Serial: each run's bytes go out as soon as it is made, in batches of a few runs.
    const auto runSerially = [&] {
        long long serialFailed = 0;
        std::string bytes;
        std::vector<std::string> errors;
        RunMaker maker(slice, options);
        for (long long r = slice.first; r <= slice.last; ++r) {
            maker.make(bytes, *state, cursor.next(), r, errors);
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
    const long long workers = pool ? pool->size() - 1 : 0;
    if (workers < 1 || count <= 1) return runSerially();

    // Parallel: chunks of consecutive runs. This thread reads the run list and replays it to give
    // each chunk its starting state; the workers make the chunks; the writer hands finished
    // chunks to the sink in order. At most `window` chunks are held, in a ring.
    // A chunk is a share of the runs still to hand out, from 256 runs down to 8 near the end, so
    // that the workers finish together.
    const auto chunkRuns = [&](long long next) {
        return std::clamp<long long>((slice.last - next + 1) / (workers * 4), 8, 256);
    };
    const long long window = workers * 4;
    std::vector<Chunk> ring(static_cast<std::size_t>(window));  // chunk i in ring[i % window]
    const auto slot = [&](long long i) -> Chunk& {
        return ring[static_cast<std::size_t>(i % window)];
    };
    std::vector<Chunk*> queue;  // made first to last
    std::size_t queueFront = 0;
    long long queued = 0, nextToWrite = 0;
    long long resumeAt = 0;      // this thread waits until nextToWrite reaches it (0: not waiting)
    bool closing = false;        // no worker takes another chunk, the writer writes no more
    bool allQueued = false;      // every chunk is queued
    std::exception_ptr failure;  // what ended the writing: a chunk's or the sink's exception
    std::mutex m;
    std::condition_variable work, finished, written;

    const auto makeChunks = [&] {
        RunMaker maker(slice, options);
        for (;;) {
            Chunk* c;
            {
                std::unique_lock lock(m);
                work.wait(lock, [&] { return closing || allQueued || queueFront < queue.size(); });
                // Once every chunk is taken a worker is done: it does not wait to be told.
                if (closing || queueFront == queue.size()) return;
                c = queue[queueFront++];
                if (queueFront == queue.size()) {
                    queue.clear();
                    queueFront = 0;
                }
            }
            try {
                makeChunk(*c, maker);
            } catch (...) {
                c->failure = std::current_exception();
            }
            bool front;
            {
                std::lock_guard lock(m);
                c->done = true;
                front = c->index == nextToWrite;
            }
            // The writer waits for the chunk at the front only.
            if (front) finished.notify_one();
        }
    };
    const auto writeChunks = [&] {
        for (;;) {
            Chunk* front;
            {
                std::unique_lock lock(m);
                finished.wait(lock, [&] {
                    return closing || (nextToWrite < queued && slot(nextToWrite).done) ||
                           (allQueued && nextToWrite == queued);
                });
                if (closing || nextToWrite == queued) return;
                front = &slot(nextToWrite);
            }
            try {
                if (front->failure) std::rethrow_exception(front->failure);
                failed += static_cast<long long>(front->errors.size());
                sink(front->bytes, front->errors, front->last - slice.first + 1);
                front->bytes.clear();
                front->errors.clear();
            } catch (...) {
                {
                    std::lock_guard lock(m);
                    failure = std::current_exception();
                    closing = true;
                }
                work.notify_all();  // the workers stop
            }
            {
                std::lock_guard lock(m);
                if (!closing) {
                    front->done = false;
                    ++nextToWrite;
                }
            }
            // Only this thread waits for chunks to be written, and only it is woken, once it can
            // go on: a worker waits for a chunk to make and is woken when one is queued.
            bool wake;
            {
                std::lock_guard lock(m);
                wake = closing || (resumeAt > 0 && nextToWrite >= resumeAt);
            }
            if (wake) written.notify_one();
        }
    };
    const std::function<void(int)> job = [&](int index) {
        if (index == 0)
            writeChunks();
        else
            makeChunks();
    };
    // Ends the workers and the writer: workers at a chunk finish it, none takes another.
    const auto stopThreads = [&] {
        {
            std::lock_guard lock(m);
            closing = true;
        }
        work.notify_all();
        finished.notify_all();
        pool->wait();
    };

    pool->start(job);
    try {
        long long i = 0;
        for (long long next = slice.first; next <= slice.last; ++i) {
            {
                std::unique_lock lock(m);
                if (i - nextToWrite >= window) {
                    // The ring is full: go on once a quarter of it is written, so that this
                    // thread is woken once for several chunks.
                    resumeAt = i - window + std::max<long long>(1, window / 4);
                    written.wait(lock, [&] { return closing || nextToWrite >= resumeAt; });
                    resumeAt = 0;
                }
                if (closing) break;
            }
            // The slot is the writer's no more: it has written the chunk that held it.
            Chunk& c = slot(i);
            c.index = i;
            c.first = next;
            c.last = std::min(slice.last, next + chunkRuns(next) - 1);
            next = c.last + 1;
            c.runs.resize(static_cast<std::size_t>(c.last - c.first + 1));
            for (RunList::Indices& run : c.runs) run = cursor.next();
            c.start = *state;
            {
                std::lock_guard lock(m);
                queue.push_back(&c);
                ++queued;
            }
            work.notify_one();
            if (next <= slice.last)
                for (const RunList::Indices& run : c.runs) replay(run);
        }
        {
            std::unique_lock lock(m);
            allQueued = true;
            finished.notify_all();
            work.notify_all();  // the workers without a chunk end now, while the others finish
            resumeAt = std::max<long long>(queued, 1);
            written.wait(lock, [&] { return closing || nextToWrite == queued; });
        }
    } catch (...) {
        // The run list could not be read on (or a state not copied): the workers and the writer
        // are stopped before the error goes on, as threads left at the job would wait forever.
        stopThreads();
        throw;
    }
    stopThreads();
    if (failure) std::rethrow_exception(failure);
    return failed;
}

}  // namespace tav::cli
