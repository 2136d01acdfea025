/*
 * Runs timed tasks on one thread, but starts them only while the main thread waits in RunUntil.
 * Post puts a task in a heap ordered by due time, then sequence number; RunUntil moves the clock,
 * opens the gate and sleeps until Loop reports nothing due. One mutex guards heap, clock and
 * flags, and is released while a task runs so that the task can call Post or now.
 */
#include "platform/ads/LockstepWorker.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace st {

LockstepWorker::LockstepWorker() : thread_([this] { Loop(); }) {}

LockstepWorker::~LockstepWorker() { Stop(); }

void LockstepWorker::Post(int64_t dueUs, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    tasks_.push(Task{dueUs, nextSeq_++, std::move(task)});
    if (open_) wake_.notify_one();
}

void LockstepWorker::RunUntil(int64_t nowUs) {
    std::unique_lock lock(mutex_);
    if (stop_) return;
    // The clock never goes back: RunUntil(300) after RunUntil(500) leaves it at 500.
    if (nowUs > now_) now_ = nowUs;
    if (!HasDueLocked()) return;
    open_ = true;
    wake_.notify_one();
    // A running task has already left the heap and may still post due work, so an empty heap alone
    // isn't enough.
    idle_.wait(lock, [this] { return stop_ || (!running_ && !HasDueLocked()); });
    open_ = false;
}

int64_t LockstepWorker::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

size_t LockstepWorker::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void LockstepWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stop_ && !thread_.joinable()) return;
        stop_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    // A thread can't join itself, so a Stop from inside a task leaves the join to a later call.
    if (thread_.joinable() && !onWorkerThread()) thread_.join();
    // Tasks may hold things whose owners are gone by now; free them here, not at exit.
    std::lock_guard lock(mutex_);
    while (!tasks_.empty()) tasks_.pop();
}

void LockstepWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || (open_ && HasDueLocked()); });
        if (stop_) return;
        // priority_queue::top is const; the task is moved out before it is popped.
        std::function<void()> fn = std::move(const_cast<Task&>(tasks_.top()).fn);
        tasks_.pop();
        running_ = true;
        lock.unlock();
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Alert(Log::Level::Error, std::string("ads: worker task failed: ") + e.what());
        } catch (...) {
            Log::Alert(Log::Level::Error, "ads: worker task failed");
        }
        fn = nullptr;  // what it captured goes here, on the worker, still unlocked
        lock.lock();
        running_ = false;
        if (!HasDueLocked()) idle_.notify_all();
    }
}

}  // namespace st
