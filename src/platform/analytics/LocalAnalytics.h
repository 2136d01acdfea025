#pragma once
#include <atomic>
#include <string>

#include "platform/ads/LockstepWorker.h"
#include "platform/analytics/AnalyticsBackend.h"
#include "platform/analytics/JsonLinesWriter.h"

namespace st {

// The game's own analytics sink: events go, one JSON object a line with the time they were
// sent ({"time":"2024-05-01T12:00:00.250Z","name":"user_at_main_menu"}), to a local file.
// Nothing is sent over a network. The dependency check runs on a worker thread that keeps
// step with the frames: a check started in one frame has completed when the next one begins.
class LocalAnalytics final : public AnalyticsBackend {
public:
    explicit LocalAnalytics(std::string file);
    ~LocalAnalytics() override;

    void CheckAndFixDependenciesAsync(Continuation continuation) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name) override;
    void Pump() override;

    // Waits until every event sent so far is written (tests, shutdown).
    void Flush() { writer_.Flush(); }
    const std::string& file() const { return writer_.path(); }

private:
    std::atomic<bool> enabled_{false};
    JsonLinesWriter writer_;
    LockstepWorker checks_;
};

}  // namespace st
