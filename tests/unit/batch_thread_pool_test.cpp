// The batch's thread pool: every task runs once whatever the number of threads (none included),
// each thread gets its own index, and a task's exception reaches the caller after all are done.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

#include "batch/thread_pool.h"

namespace tav::batch {
namespace {

TEST(ThreadPool, EveryTaskRunsOnceOnAnyNumberOfThreads) {
    for (const int threads : {0, 1, 3, 16}) {
        ThreadPool pool(threads);
        EXPECT_EQ(pool.Size(), threads);
        // Twice with the same pool: a pool is used for the files, then for the runs.
        for (int round = 0; round < 2; ++round) {
            std::vector<std::atomic<int>> runs(200);
            pool.StartTasks();
            for (auto& r : runs) pool.AddTask([&r] { ++r; });
            pool.FinishTasks();
            for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads << " threads";

            std::vector<std::atomic<int>> calls(static_cast<std::size_t>(threads));
            const std::function<void(int)> job = [&](int i) {
                ++calls[static_cast<std::size_t>(i)];
            };
            pool.Start(job);
            pool.Wait();
            for (const auto& c : calls) EXPECT_EQ(c.load(), 1) << threads << " threads";
        }
    }
}

TEST(ThreadPool, TheFirstExceptionReachesTheCallerAfterEveryTaskHasRun) {
    for (const int threads : {0, 4}) {
        ThreadPool pool(threads);
        std::atomic<int> done{0};
        pool.StartTasks();
        for (int i = 0; i < 50; ++i)
            pool.AddTask([&, i] {
                ++done;
                if (i % 10 == 3) throw std::runtime_error("task failed");
            });
        EXPECT_THROW(pool.FinishTasks(), std::runtime_error);
        EXPECT_EQ(done.load(), 50);

        const std::function<void(int)> job = [](int i) {
            if (i == 0) throw std::runtime_error("job failed");
        };
        pool.Start(job);
        if (threads > 0) {
            EXPECT_THROW(pool.Wait(), std::runtime_error);
        } else {
            EXPECT_NO_THROW(pool.Wait());  // no thread, no call
        }
        // The pool goes on after a failure.
        std::atomic<int> after{0};
        pool.StartTasks();
        pool.AddTask([&] { ++after; });
        pool.FinishTasks();
        EXPECT_EQ(after.load(), 1);
    }
}

}  // namespace
}  // namespace tav::batch
