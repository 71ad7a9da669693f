// Runs a slice of a batch's run list on several threads and hands the bytes of its runs to a
// sink in run order, so the output is the same for every number of jobs. Each worker starts from
// the state the runs before its first run leave (a replay of them), as in a serial batch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/thread_pool.h"
#include "tav/cli/run_output.h"

namespace tav::cli {

struct BatchSlice {
    const RunList* runs = nullptr;          // the whole run list
    const ParsedRunList* parsed = nullptr;  // its files, read once
    long long first = 1, last = 0;          // the runs to make, numbered from 1
};

// Called in run order with the bytes of consecutive runs and the error messages of the runs
// among them that failed (each `FILE:LINE: reason`), then the number of runs done so far.
using BatchSink = std::function<void(const std::string& bytes,
                                     const std::vector<std::string>& errors, long long done)>;

// The most threads a batch starts, whatever --jobs asks for.
inline constexpr long long kMaxJobs = 1024;

// The threads a batch of --jobs `jobs` starts: none for one job (it runs on the calling thread),
// else one a job (at most one a core, less one on more than two cores, and kMaxJobs) and one
// that writes.
int BatchThreads(int jobs);

// Makes the runs of `slice` on the pool's threads (all but one make runs, one hands them to the
// sink; with fewer than two threads, on this thread alone) while this thread reads and replays
// the run list. Returns the number of runs that failed. A sink's exception ends the workers
// before it goes on.
long long RunSlice(const BatchSlice& slice, const RunOptions& options, batch::ThreadPool* pool,
                   const BatchSink& sink);

}  // namespace tav::cli
