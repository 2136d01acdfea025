#pragma once
#include <memory>

#include "platform/analytics/AnalyticsBackend.h"
#include "platform/core/EngineSystem.h"

namespace st {

// Gives the analytics back-end its slot at the start of each frame.
// It owns the runtime's back-end (Analytics::Install puts it here), flushed and shut down with
// the runtime, after the scenes whose components logged to it.
class AnalyticsSystem final : public EngineSystem {
public:
    void PollInput(Runtime& rt) override;

    std::unique_ptr<AnalyticsBackend> backend;  // null: nothing is sent

    // The running runtime's, or null when none runs.
    static AnalyticsSystem* Current();
};

}  // namespace st
