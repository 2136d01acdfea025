#pragma once
#include <functional>
#include <string_view>

#include "platform/analytics/DependencyStatus.h"

namespace st {

// An analytics service as the game sees it: three operations.
class AnalyticsBackend {
public:
    using Continuation = std::function<void(DependencyStatus)>;

    virtual ~AnalyticsBackend() = default;

    // Main thread; may throw. Checks (and fixes) what the service needs, then runs the
    // continuation on another thread with the result. Several checks may run at once.
    virtual void CheckAndFixDependenciesAsync(Continuation continuation) = 0;
    // Any thread.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // Main thread; may throw. Sends one event by name, if collection is enabled.
    virtual void LogEvent(std::string_view name) = 0;

    // Main thread, at the start of each frame.
    virtual void Pump() {}
};

}  // namespace st
