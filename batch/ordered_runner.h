// Work cut into chunks, made on a pool's threads and handed on in chunk order: this thread
// prepares the chunks, the pool's threads but one make them, and that one hands each finished
// chunk to the sink once those before it have gone. The bytes that reach the sink are those of a
// serial run, for every number of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "batch/thread_pool.h"

namespace tav::batch {

// What the making of a chunk gives: its bytes and the error messages of its parts that failed.
struct ChunkOutput {
    std::string bytes;
    std::vector<std::string> errors;
};

// The steps of an ordered run. A chunk lives in one of `window` slots, used again for a later
// chunk once its own has reached the sink; the caller keeps what a chunk needs by slot.
struct OrderedSteps {
    // On the calling thread: puts the next chunk in `slot`; false when every chunk is prepared.
    std::function<bool(std::size_t slot)> prepare;
    // On the calling thread, once the chunk in `slot` is handed to the workers (optional): what
    // the preparing of the next chunk needs from this one is done here, while it is made.
    std::function<void(std::size_t slot)> advance;
    // On worker `worker` (1 to the pool's size less one): makes the chunk in `slot` into `out`,
    // which is empty.
    std::function<void(int worker, std::size_t slot, ChunkOutput& out)> make;
    // On one thread, in chunk order: takes a finished chunk.
    std::function<void(std::size_t slot, const ChunkOutput& out)> sink;
};

// The slots an ordered run on `pool` uses: four a worker.
std::size_t OrderedWindow(const ThreadPool& pool);

// Runs every chunk through the steps on `pool` (at least two threads; with fewer, the steps run
// one after another on this thread, as worker 1). The first step to throw, in chunk order, ends
// the run: the chunks before its chunk reach the sink, none after (chunks being made are
// finished, none is begun), and its exception is thrown again here once every thread is done.
void RunOrdered(ThreadPool& pool, const OrderedSteps& steps);

}  // namespace tav::batch
