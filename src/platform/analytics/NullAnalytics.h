#pragma once
#include "platform/analytics/AnalyticsBackend.h"

namespace st {

// No analytics: the dependency check never completes, so nothing is ever sent. The default
// until a back-end is installed.
class NullAnalytics final : public AnalyticsBackend {
public:
    void CheckAndFixDependenciesAsync(Continuation) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(std::string_view) override {}
};

}  // namespace st
