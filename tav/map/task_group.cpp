#include "tav/map/task_group.h"

#include <utility>

#include "batch/thread_pool.h"

namespace tav::map {

OpenTasks::OpenTasks(batch::ThreadPool& pool) : pool_(pool) {
    pool_.StartTasks();
}

OpenTasks::~OpenTasks() {
    try {
        pool_.FinishTasks();
    } catch (...) {
        // Every task of a map reports its own failure.
    }
}

TaskGroup::TaskGroup(batch::ThreadPool* pool)
    : pool_(pool && pool->TakesTasks() ? pool : nullptr) {}

TaskGroup::~TaskGroup() {
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return pending_ == 0; });
}

void TaskGroup::RunTask(std::function<void()> task) {
    std::size_t index;
    {
        std::lock_guard lock(m_);
        index = added_++;
        ++pending_;
    }
    auto body = [this, index, task = std::move(task)] {
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(m_);
        if (failure && (!failure_ || index < failedAt_)) {
            // Moved, not copied: this thread then holds no reference to the exception once it
            // has unlocked, so the waiting thread that throws it again is its last holder.
            failure_ = std::move(failure);
            failedAt_ = index;
        }
        if (--pending_ == 0) done_.notify_all();
    };
    if (!pool_) {
        body();
        return;
    }
    try {
        pool_->AddTask(std::move(body));
    } catch (...) {
        std::lock_guard lock(m_);
        if (--pending_ == 0) done_.notify_all();
        throw;
    }
}

void TaskGroup::Wait() {
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return pending_ == 0; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace tav::map
