/*
 * Queues steps under a mutex and runs them on the thread that calls Drain. Drain swaps the queue
 * with the empty second vector and runs the batch unlocked, so a step can Post without deadlock.
 */
#include "platform/ads/MainLoopExecutor.h"

#include <exception>

#include "platform/core/Log.h"

namespace st {

MainLoopExecutor::MainLoopExecutor() {
    queue_.reserve(32);
    running_.reserve(32);
}

void MainLoopExecutor::Post(std::function<void()> step) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(step));
}

void MainLoopExecutor::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        running_.swap(queue_);
    }
    for (auto& step : running_) {
        try {
            step();
        } catch (const std::exception& e) {
            Log::Alert(Log::Level::Error, std::string("ads: a main-loop step failed: ") + e.what());
        } catch (...) {
            Log::Alert(Log::Level::Error, "ads: a main-loop step failed");
        }
    }
    // Releases what the steps captured but keeps the capacity, and leaves an empty vector for the
    // next swap.
    running_.clear();
}

size_t MainLoopExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace st
