#include "batch/ordered_runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace tav::batch {

namespace {

// A slot's chunk as it goes from this thread to a worker and to the writer. The slots are kept
// and used again, their buffers with their storage: memory freed on one thread and taken again
// on another would cost every chunk fresh pages.
struct Slot {
    long long index = 0;  // in the order of chunks
    ChunkOutput out;
    std::exception_ptr failure;  // what stopped the worker making it
    bool done = false;
};

void RunSerially(const OrderedSteps& steps) {
    ChunkOutput out;
    while (steps.prepare(0)) {
        if (steps.advance) steps.advance(0);
        out.bytes.clear();
        out.errors.clear();
        steps.make(1, 0, out);
        steps.sink(0, out);
    }
}

}  // namespace

std::size_t OrderedWindow(const ThreadPool& pool) {
    return static_cast<std::size_t>(std::max(1, pool.Size() - 1)) * 4;
}

void RunOrdered(ThreadPool& pool, const OrderedSteps& steps) {
    if (pool.Size() < 2) return RunSerially(steps);
    const long long window = static_cast<long long>(OrderedWindow(pool));
    std::vector<Slot> ring(static_cast<std::size_t>(window));  // chunk i in ring[i % window]
    const auto slotOf = [&](long long i) { return static_cast<std::size_t>(i % window); };
    std::vector<Slot*> queue;  // prepared, first to last
    std::size_t queueFront = 0;
    long long queued = 0, nextToWrite = 0;
    long long resumeAt = 0;      // this thread waits until nextToWrite reaches it (0: not waiting)
    bool closing = false;        // no worker takes another chunk, the writer writes no more
    bool allQueued = false;      // every chunk is queued
    std::exception_ptr failure;  // what ended the writing: a chunk's or the sink's exception
    std::mutex m;
    // Who waits for what: the workers for a chunk to make, the writer for the chunk at the front
    // to be made, this thread for room in the ring.
    std::condition_variable work, finished, written;

    const auto makeChunks = [&](int worker) {
        for (;;) {
            Slot* c;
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
                steps.make(worker, slotOf(c->index), c->out);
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
            Slot* front;
            {
                std::unique_lock lock(m);
                finished.wait(lock, [&] {
                    return closing || (nextToWrite < queued && ring[slotOf(nextToWrite)].done) ||
                           (allQueued && nextToWrite == queued);
                });
                if (closing || nextToWrite == queued) return;
                front = &ring[slotOf(nextToWrite)];
            }
            bool wake;
            try {
                if (front->failure) std::rethrow_exception(front->failure);
                steps.sink(slotOf(nextToWrite), front->out);
                front->out.bytes.clear();
                front->out.errors.clear();
                std::lock_guard lock(m);
                front->done = false;
                ++nextToWrite;
                wake = resumeAt > 0 && nextToWrite >= resumeAt;
            } catch (...) {
                {
                    std::lock_guard lock(m);
                    failure = std::current_exception();
                    closing = true;
                }
                work.notify_all();  // the workers stop
                wake = true;
            }
            // Only this thread waits for chunks to be written, and only it is woken, once it can
            // go on: a worker waits for a chunk to make and is woken when one is queued.
            if (wake) written.notify_one();
        }
    };
    const std::function<void(int)> job = [&](int index) {
        if (index == 0)
            writeChunks();
        else
            makeChunks(index);
    };
    // Ends the workers and the writer: workers at a chunk finish it, none takes another.
    const auto stopThreads = [&] {
        {
            std::lock_guard lock(m);
            closing = true;
        }
        work.notify_all();
        finished.notify_all();
        pool.Wait();
    };

    pool.Start(job);
    // A chunk that cannot be prepared ends the run as a serial run would end there: the chunks
    // before it are made and reach the sink, then its exception goes on.
    std::exception_ptr prepareFailure;
    for (long long i = 0;; ++i) {
        {
            std::unique_lock lock(m);
            if (i - nextToWrite >= window) {
                // The ring is full: go on once a quarter of it is written, so that this thread is
                // woken once for several chunks.
                resumeAt = i - window + std::max<long long>(1, window / 4);
                written.wait(lock, [&] { return closing || nextToWrite >= resumeAt; });
                resumeAt = 0;
            }
            if (closing) break;
        }
        // The slot is the writer's no more: it has written the chunk that held it.
        Slot& c = ring[slotOf(i)];
        try {
            if (!steps.prepare(slotOf(i))) break;
        } catch (...) {
            prepareFailure = std::current_exception();
            break;
        }
        c.index = i;
        c.failure = nullptr;
        {
            std::lock_guard lock(m);
            queue.push_back(&c);
            ++queued;
        }
        work.notify_one();
        try {
            if (steps.advance) steps.advance(slotOf(i));
        } catch (...) {
            prepareFailure = std::current_exception();
            break;
        }
    }
    {
        std::unique_lock lock(m);
        allQueued = true;
        finished.notify_all();
        work.notify_all();  // the workers without a chunk end now, while the others finish
        resumeAt = std::max<long long>(queued, 1);
        written.wait(lock, [&] { return closing || nextToWrite == queued; });
    }
    stopThreads();
    // A chunk made or written before the one that could not be prepared failed first.
    if (failure) std::rethrow_exception(failure);
    if (prepareFailure) std::rethrow_exception(prepareFailure);
}

}  // namespace tav::batch
