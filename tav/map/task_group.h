// Tasks on the thread pool's open queue that one thread waits for together: the files of a map
// made side by side, the blocks of a map read and predicted while others are written.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>

namespace tav::batch {
class ThreadPool;
}

namespace tav::map {

// The pool's queue, open for a map's tasks from its first block to its last file, and closed on
// every way out (the pool's threads wait in it until then).
class OpenTasks {
  public:
    explicit OpenTasks(batch::ThreadPool& pool);
    ~OpenTasks();
    OpenTasks(const OpenTasks&) = delete;
    OpenTasks& operator=(const OpenTasks&) = delete;

  private:
    batch::ThreadPool& pool_;
};

class TaskGroup {
  public:
    // `pool` takes the tasks when its queue is open and it has threads; otherwise run() runs
    // each task at once on the calling thread.
    explicit TaskGroup(batch::ThreadPool* pool);
    ~TaskGroup();  // waits for the tasks still running (their failures are dropped)
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void RunTask(std::function<void()> task);
    // Returns when every task run so far has ended; the failure of the first task (in the order
    // they were run) that failed is then thrown again.
    void Wait();

  private:
    batch::ThreadPool* pool_;
    std::mutex m_;
    std::condition_variable done_;
    std::size_t pending_ = 0;
    std::size_t added_ = 0;
    std::exception_ptr failure_;  // of the first task (in the order run) that failed
    std::size_t failedAt_ = 0;
};

}  // namespace tav::map
