// The threads of a command-line batch, started once: they read the batch's files, then make its
// runs, so that a batch pays for starting its threads once, while it reads its run list.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tav::cli {

class ThreadPool {
  public:
    // Starts up to `threads` threads; a thread the system cannot start is left out.
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int size() const { return static_cast<int>(threads_.size()); }

    // Calls job(i) on pool thread i for every i below size() and returns at once; `job` must
    // live until wait() has returned. One job at a time.
    void start(const std::function<void(int)>& job);
    // Returns when every call of the job started last has returned; the first exception a call
    // threw is then thrown again.
    void wait();

    // Runs every task once, on the pool's threads and this one; returns when all are done (the
    // first exception thrown again).
    void runTasks(const std::vector<std::function<void()>>& tasks);

  private:
    void loop(int index);

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* job_ = nullptr;
    long long generation_ = 0;  // of the job last started
    int running_ = 0;           // threads still at the job
    bool stopping_ = false;
    std::exception_ptr failure_;
};

}  // namespace tav::cli
