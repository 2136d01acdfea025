/*
 * Looks up and replaces the back-end owned by the running runtime's AnalyticsSystem. Backend falls
 * back to one shared silent object, so callers need no null check, and Configure builds a local
 * sink and passes it to Install.
 */
#include "platform/analytics/Analytics.h"
#include "platform/device/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/analytics/NullAnalytics.h"
#include "platform/core/Log.h"

namespace st {

AnalyticsBackend& Analytics::Backend() {
    static NullAnalytics none;
    AnalyticsSystem* s = AnalyticsSystem::Current();
    return s && s->backend ? *s->backend : none;
}

void Analytics::Install(std::unique_ptr<AnalyticsBackend> backend) {
    AnalyticsSystem* s = AnalyticsSystem::Current();
    if (!s) {
        if (backend) Log::Warning("analytics: no runtime runs; the back-end is not installed");
        return;
    }
    // The new back-end is in place before the old one is destroyed, so a Backend call made during
    // that shutdown gets the new one.
    std::unique_ptr<AnalyticsBackend> old = std::move(s->backend);
    s->backend = std::move(backend);
    old.reset();
}

void Analytics::Configure(const std::string& file) {
    Install(std::make_unique<LocalAnalytics>(file.empty() ? DefaultFile() : file));
}

std::string Analytics::DefaultFile() {
    const std::filesystem::path base = UserDirs::State();
    // Without a state directory the path is empty, and Configure passes it on as it is.
    if (base.empty()) return {};
    return (base / "stunttracks" / "analytics.jsonl").string();
}

}  // namespace st
