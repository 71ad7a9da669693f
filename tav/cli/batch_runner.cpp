#include "tav/cli/batch_runner.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace tav::cli {

namespace {

// A stretch of consecutive runs made by one worker.
struct Chunk {
    long long first = 0, last = 0;
    std::unique_ptr<EngineState> start;  // the state before its first run
    std::string bytes;
    std::vector<std::string> errors;
    std::exception_ptr failure;  // what stopped the worker making it
    bool done = false;
};

void makeChunk(Chunk& c, const BatchSlice& slice, const RunOptions& options) {
    EngineState& state = *c.start;
    thread_local PredictionFiles files;
    for (long long r = c.first; r <= c.last; ++r) {
        slice.runs->filesOf(r, files);
        const RunInputs inputs = slice.parsed->inputs(r);
        std::string message = AppendRun(c.bytes, state, files, &inputs, r, options);
        if (!message.empty()) c.errors.push_back(std::move(message));
    }
}

}  // namespace

long long RunSlice(const BatchSlice& slice, const RunOptions& options, int jobs,
                   const BatchSink& sink) {
    const RunList& runs = *slice.runs;
    PredictionFiles files;
    RunInputs inputs;
    const auto runAt = [&](long long r) {
        runs.filesOf(r, files);
        inputs = slice.parsed->inputs(r);
    };
    const long long count = slice.last - slice.first + 1;

    // The state the runs before the slice leave.
    auto state = std::make_unique<EngineState>(FreshState());
    Replayer replayer(*state);
    for (long long r = 1; r < slice.first; ++r) {
        runAt(r);
        replayer.advance(files, &inputs, options);
    }

    long long failed = 0;
    // Serial: each run's bytes go out as soon as it is made, in batches of a few runs.
    const auto runSerially = [&] {
        long long serialFailed = 0;
        std::string bytes;
        std::vector<std::string> errors;
        for (long long r = slice.first; r <= slice.last; ++r) {
            runAt(r);
            std::string message = AppendRun(bytes, *state, files, &inputs, r, options);
            if (!message.empty()) {
                errors.push_back(std::move(message));
                ++serialFailed;
            }
            if (bytes.size() >= (1u << 16) || !errors.empty() || r == slice.last) {
                sink(bytes, errors, r - slice.first + 1);
                bytes.clear();
                errors.clear();
            }
        }
        return serialFailed;
    };
    if (jobs <= 1 || count <= 1) return runSerially();

    // Parallel: chunks of consecutive runs. This thread replays the run list to give each chunk
    // its starting state, and writes finished chunks in order; at most `window` chunks are held.
    // More threads than four a core, or than chunks, would only cost memory.
    const long long cores = std::max(1u, std::thread::hardware_concurrency());
    const long long wanted = std::min<long long>(jobs, std::min<long long>(4 * cores, kMaxJobs));
    const long long chunkRuns = std::clamp<long long>(count / (wanted * 16), 1, 256);
    const long long chunks = (count + chunkRuns - 1) / chunkRuns;
    const long long threads = std::min<long long>(wanted, chunks);
    std::deque<Chunk> held;  // chunks nextToWrite .. nextToWrite + held.size() - 1
    std::deque<Chunk*> queue;
    long long nextToWrite = 0;
    bool closing = false;
    std::mutex m;
    std::condition_variable work, finished;

    std::vector<std::thread> workers;
    // Ends the workers: those at a chunk finish it, none takes another.
    const auto stopWorkers = [&] {
        {
            std::lock_guard lock(m);
            closing = true;
            queue.clear();
        }
        work.notify_all();
        for (std::thread& t : workers) t.join();
    };
    try {
        for (long long j = 0; j < threads; ++j)
            workers.emplace_back([&] {
                for (;;) {
                    Chunk* c;
                    {
                        std::unique_lock lock(m);
                        work.wait(lock, [&] { return closing || !queue.empty(); });
                        if (queue.empty()) return;
                        c = queue.front();
                        queue.pop_front();
                    }
                    try {
                        makeChunk(*c, slice, options);
                    } catch (...) {
                        c->failure = std::current_exception();
                    }
                    {
                        std::lock_guard lock(m);
                        c->done = true;
                    }
                    finished.notify_one();
                }
            });
    } catch (const std::system_error&) {
        // A thread the system cannot start: the batch goes on with those that started.
    }
    if (workers.empty()) return runSerially();
    const long long window = static_cast<long long>(workers.size()) * 4;

    // Writes every finished chunk at the front; waits for one when `wait` is set.
    const auto writeFinished = [&](bool wait) {
        for (;;) {
            Chunk* front;
            {
                std::unique_lock lock(m);
                if (held.empty()) return;
                if (wait)
                    finished.wait(lock, [&] { return held.front().done; });
                else if (!held.front().done)
                    return;
                front = &held.front();
            }
            if (front->failure) std::rethrow_exception(front->failure);
            failed += static_cast<long long>(front->errors.size());
            sink(front->bytes, front->errors, front->last - slice.first + 1);
            {
                std::lock_guard lock(m);
                held.pop_front();
                ++nextToWrite;
            }
            wait = false;
        }
    };

    try {
        for (long long i = 0; i < chunks; ++i) {
            while (i - nextToWrite >= window) writeFinished(true);
            writeFinished(false);
            Chunk* c;
            {
                std::lock_guard lock(m);
                held.emplace_back();
                c = &held.back();
            }
            c->first = slice.first + i * chunkRuns;
            c->last = std::min(slice.last, c->first + chunkRuns - 1);
            c->start = std::make_unique<EngineState>(*state);
            {
                std::lock_guard lock(m);
                queue.push_back(c);
            }
            work.notify_one();
            if (i + 1 < chunks)
                for (long long r = c->first; r <= c->last; ++r) {
                    runAt(r);
                    replayer.advance(files, &inputs, options);
                }
        }
        while (nextToWrite < chunks) writeFinished(true);
    } catch (...) {
        // A write that failed (or a chunk that threw) ends the batch: the workers are stopped
        // and joined before the error goes on, as a thread left running would end the program.
        stopWorkers();
        throw;
    }
    stopWorkers();
    return failed;
}

}  // namespace tav::cli
