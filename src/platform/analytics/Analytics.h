#pragma once
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsBackend.h"

namespace st {

// The running runtime's analytics back-end (held by its AnalyticsSystem). Main thread only.
class Analytics {
public:
    // The installed back-end, else one that never sends (NullAnalytics).
    static AnalyticsBackend& Backend();
    // Replaces the running runtime's back-end; null goes back to none. The old one is flushed and
    // shut down here; the last one with the runtime.
    static void Install(std::unique_ptr<AnalyticsBackend> backend);
    // The local sink writing to `file`, or to DefaultFile() when it is empty.
    static void Configure(const std::string& file);
    // $XDG_STATE_HOME/stunttracks/analytics.jsonl, else ~/.local/state/stunttracks/analytics.jsonl.
    static std::string DefaultFile();
};

}  // namespace st
