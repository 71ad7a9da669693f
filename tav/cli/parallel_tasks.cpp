/*
 * Shares a list of tasks among the calling thread and its helpers through one atomic counter, so a
 * thread that finishes early simply claims the next index.
 */
#include "tav/cli/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace tav::cli {

void RunTasks(const std::vector<std::function<void()>>& tasks, int jobs) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex m;
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            try {
                tasks[i]();
            } catch (...) {
                std::lock_guard lock(m);
                // Later exceptions are dropped, and the remaining tasks still run.
                if (!failure) failure = std::current_exception();
            }
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Three tasks with jobs 8 give at most 3 threads, so two helpers.
    const std::size_t threads =
        std::min({static_cast<std::size_t>(std::max(jobs, 1)), tasks.size(), 4 * cores});
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads: the tasks are shared among those that started.
    }
    work();
    for (std::thread& t : helpers) t.join();
    // Read without the lock, since the joins have ended every helper's writes.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tav::cli
