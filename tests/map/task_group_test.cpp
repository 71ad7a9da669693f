// The tasks of a map on the pool: every task runs, and the failure reported is the first by the
// order the tasks were handed out, whichever failed first in time.
#include "tav/map/task_group.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "batch/thread_pool.h"

namespace tav::map {
namespace {

TEST(TaskGroup, EveryTaskRunsAndTheFirstFailureByOrderIsThrown) {
    for (const int threads : {0, 1, 4}) {
        batch::ThreadPool pool(threads);
        const OpenTasks open(pool);
        std::atomic<int> ran{0};
        std::string message;
        {
            TaskGroup group(&pool);
            for (int i = 0; i < 10; ++i)
                group.RunTask([&ran, i] {
                    // Task 3 fails late, task 7 at once: task 3's failure is the one reported.
                    if (i == 3) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    ++ran;
                    if (i == 3 || i == 7) throw std::runtime_error("task " + std::to_string(i));
                });
            try {
                group.Wait();
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
        }
        EXPECT_EQ(ran, 10) << threads << " threads";
        EXPECT_EQ(message, "task 3") << threads << " threads";
    }
}

TEST(TaskGroup, WithoutAnOpenQueueTheTasksRunOnTheCallingThread) {
    batch::ThreadPool pool(2);  // its queue is not open
    TaskGroup group(&pool);
    std::thread::id where;
    group.RunTask([&where] { where = std::this_thread::get_id(); });
    EXPECT_EQ(where, std::this_thread::get_id());
    group.Wait();
}

}  // namespace
}  // namespace tav::map
