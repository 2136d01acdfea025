/*
 * Keeps dependency checks waiting in a queue until a test completes them, oldest first, and
 * records the events sent while collection is on. One mutex guards the queue, count, flag and
 * events, so test and game code may use different threads.
 */
#include "platform/analytics/TestAnalyticsBackend.h"

#include <stdexcept>

namespace st {

void TestAnalyticsBackend::CheckAndFixDependenciesAsync(Continuation continuation) {
    // A check that throws is neither counted as started nor queued.
    if (!checkThrows.empty()) throw std::runtime_error(checkThrows);
    std::lock_guard lock(mutex_);
    ++started_;
    waiting_.push_back(std::move(continuation));
}

void TestAnalyticsBackend::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

void TestAnalyticsBackend::LogEvent(std::string_view name) {
    if (!sendThrows.empty()) throw std::runtime_error(sendThrows);
    std::lock_guard lock(mutex_);
    if (enabled_) events_.emplace_back(name);
}

int TestAnalyticsBackend::checksStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

int TestAnalyticsBackend::checksWaiting() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiting_.size());
}

bool TestAnalyticsBackend::CompleteCheck(DependencyStatus status) {
    Continuation c;
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) return false;
        c = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
    }
    // Called after the lock is released, because the continuation may call back into this object
    // and mutex_ is not recursive.
    if (c) c(status);
    return true;
}

bool TestAnalyticsBackend::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

std::vector<std::string> TestAnalyticsBackend::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace st
