#include "batch/thread_pool.h"

#include <system_error>
#include <utility>

namespace tav::batch {

ThreadPool::ThreadPool(int threads) {
    try {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Loop(i); });
    } catch (const std::system_error&) {
        // Fewer threads: the work is shared among those that started.
    }
}

ThreadPool::~ThreadPool() {
    stopping_ = true;
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void ThreadPool::Loop(int index) {
    int seen = 0;
    for (;;) {
        generation_.wait(seen, std::memory_order_acquire);
        seen = generation_.load(std::memory_order_acquire);
        // job_ and stopping_ were written before the generation was counted up.
        if (stopping_) return;
        const std::function<void(int)>* job = job_;
        std::exception_ptr failure;
        try {
            (*job)(index);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(m_);
        // Moved: this thread keeps no reference to the exception once it has unlocked.
        if (failure && !failure_) failure_ = std::move(failure);
        if (--running_ == 0) done_.notify_all();
    }
}

void ThreadPool::Start(const std::function<void(int)>& job) {
    if (threads_.empty()) return;
    {
        std::lock_guard lock(m_);
        failure_ = nullptr;
        running_ = Size();
    }
    job_ = &job;
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
}

void ThreadPool::Wait() {
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return running_ == 0; });
    job_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void ThreadPool::StartTasks() {
    tasksClosed_ = false;
    sleeping_ = waking_ = 0;
    taskFailure_ = nullptr;
    taskJob_ = [this](int) { RunQueuedTasks(); };
    Start(taskJob_);
    takesTasks_ = !threads_.empty();
}

void ThreadPool::AddTask(std::function<void()> task) {
    bool wake;
    {
        std::lock_guard lock(tasksM_);
        tasks_.push_back(std::move(task));
        // A thread that is awake takes the task once it is done with its own: only a thread
        // asleep and not woken yet is woken, so that a burst of tasks wakes each thread once
        // instead of costing a system call a task.
        wake = sleeping_ > waking_;
        if (wake) ++waking_;
    }
    if (wake) taskAdded_.notify_one();
}

void ThreadPool::RunQueuedTasks() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(tasksM_);
            while (!tasksClosed_ && tasks_.empty()) {
                ++sleeping_;
                taskAdded_.wait(lock);
                --sleeping_;
                if (waking_ > 0) --waking_;
            }
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        // Kept outside the handler and moved: this thread holds no reference to the exception
        // once it has unlocked, so the thread that throws it again is its last holder.
        if (failure) {
            std::lock_guard lock(tasksM_);
            if (!taskFailure_) taskFailure_ = std::move(failure);
        }
    }
}

void ThreadPool::FinishTasks() {
    takesTasks_ = false;
    {
        std::lock_guard lock(tasksM_);
        tasksClosed_ = true;
    }
    taskAdded_.notify_all();
    RunQueuedTasks();  // this thread's share
    Wait();
    if (taskFailure_) std::rethrow_exception(std::exchange(taskFailure_, nullptr));
}

}  // namespace tav::batch
