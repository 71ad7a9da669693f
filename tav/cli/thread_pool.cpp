/*
 * Keeps a fixed set of threads that sleep between jobs. start publishes a job under the mutex with
 * a new generation number, each thread runs it once, and wait sleeps until the last one is
 * through. runTasks builds on these two, with the calling thread working alongside.
 */
#include "tav/cli/thread_pool.h"

#include <atomic>
#include <system_error>
#include <utility>

namespace tav::cli {

ThreadPool::ThreadPool(int threads) {
    try {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { loop(i); });
    } catch (const std::system_error&) {
        // Fewer threads: the work is shared among those that started.
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(m_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void ThreadPool::loop(int index) {
    long long seen = 0;
    for (;;) {
        const std::function<void(int)>* job;
        {
            std::unique_lock lock(m_);
            // `seen` keeps a thread from taking the same job twice and lets it notice one started
            // before it began waiting.
            start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
        }
        // An exception leaving a thread's function would end the program, so it is carried to
        // wait; only the first is kept.
        std::exception_ptr failure;
        try {
            (*job)(index);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(m_);
            if (failure && !failure_) failure_ = failure;
            if (--running_ == 0) done_.notify_all();
        }
    }
}

void ThreadPool::start(const std::function<void(int)>& job) {
    // Without threads running_ stays 0, so wait returns at once.
    if (threads_.empty()) return;
    {
        std::lock_guard lock(m_);
        job_ = &job;
        running_ = size();
        failure_ = nullptr;
        ++generation_;
    }
    start_.notify_all();
}

void ThreadPool::wait() {
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return running_ == 0; });
    job_ = nullptr;
    // Emptied as it is thrown, so a second wait does not throw it again.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void ThreadPool::runTasks(const std::vector<std::function<void()>>& tasks) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex m;
    const auto work = [&] {
        // Each index is handed out once: with 5 tasks, the calls that get 5 or more end their
        // loops. A failed task does not stop the others.
        for (std::size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            try {
                tasks[i]();
            } catch (...) {
                std::lock_guard lock(m);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    const std::function<void(int)> job = [&](int) { work(); };
    start(job);
    work();  // this thread's share
    // The job refers to locals of this function, so it must not return earlier; work catches what
    // tasks throw, so this line is reached.
    wait();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tav::cli
