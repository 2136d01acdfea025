#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsBackend.h"

namespace st {

// An analytics back-end for tests: it records checks and events; the test completes each
// check when it chooses, on any thread, and can make the operations throw.
class TestAnalyticsBackend final : public AnalyticsBackend {
public:
    void CheckAndFixDependenciesAsync(Continuation continuation) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name) override;

    // Thrown (as std::runtime_error) by the next checks or sends while not empty.
    std::string checkThrows;
    std::string sendThrows;

    int checksStarted() const;
    int checksWaiting() const;
    // Completes the oldest waiting check on the calling thread; false when none waits.
    bool CompleteCheck(DependencyStatus status);
    bool collectionEnabled() const;
    std::vector<std::string> events() const;

private:
    mutable std::mutex mutex_;
    std::vector<Continuation> waiting_;
    int started_ = 0;
    bool enabled_ = false;
    std::vector<std::string> events_;
};

}  // namespace st
