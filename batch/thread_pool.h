// The threads of a batch or a map, started once: a batch hands them the reading of its files (as
// tasks added while the run list is read), then the making of its runs; a map hands them the cells
// of each block. The work pays for starting its threads once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tav::batch {

class ThreadPool {
  public:
    // Starts up to `threads` threads; a thread the system cannot start is left out.
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int Size() const { return static_cast<int>(threads_.size()); }

    // Calls job(i) on pool thread i for every i below Size() and returns at once; `job` must
    // live until Wait() has returned. One job at a time.
    void Start(const std::function<void(int)>& job);
    // Returns when every call of the job started last has returned; the first exception a call
    // threw is then thrown again.
    void Wait();

    // Tasks handed to the pool one by one while its threads take them: StartTasks() opens the
    // queue (the pool's job until FinishTasks()), AddTask() adds one, and FinishTasks() returns
    // once every task added has run (this thread takes its share), throwing the first exception
    // a task threw again. Without threads, FinishTasks() runs them all.
    void StartTasks();
    void AddTask(std::function<void()> task);
    void FinishTasks();
    // True from StartTasks() to FinishTasks() on a pool with threads: a task added is taken by
    // a thread without this one waiting in FinishTasks().
    bool TakesTasks() const { return takesTasks_; }

  private:
    void Loop(int index);
    void RunQueuedTasks();  // runs queued tasks until the queue is closed and empty

    std::vector<std::thread> threads_;
    // A job is handed over by publishing it and counting up `generation_`; the threads wait on
    // the atomic itself, so that one wake-up starts them all at once. (Waiting on a condition
    // with a mutex, each woken thread took the mutex in turn: on a virtual machine the last of
    // nine started most of a millisecond after the first.)
    const std::function<void(int)>* job_ = nullptr;
    bool stopping_ = false;
    std::atomic<int> generation_{0};  // of the job last started (or of the stop)
    std::mutex m_;                    // guards running_ and failure_
    std::condition_variable done_;    // running_ has come to 0
    int running_ = 0;                 // threads still at the job
    std::exception_ptr failure_;

    std::mutex tasksM_;
    std::condition_variable taskAdded_;
    std::deque<std::function<void()>> tasks_;
    bool tasksClosed_ = false;
    bool takesTasks_ = false;
    int sleeping_ = 0;  // threads waiting for a task
    int waking_ = 0;    // of them, woken for a task added and not yet awake
    std::exception_ptr taskFailure_;
    std::function<void(int)> taskJob_;
};

}  // namespace tav::batch
