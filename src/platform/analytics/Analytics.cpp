#include "platform/analytics/Analytics.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/analytics/NullAnalytics.h"

namespace st {
namespace {
std::unique_ptr<AnalyticsBackend>& installed() {
    static std::unique_ptr<AnalyticsBackend> b;
    return b;
}
}  // namespace

AnalyticsBackend& Analytics::Backend() {
    static NullAnalytics none;
    return installed() ? *installed() : none;
}

void Analytics::Install(std::unique_ptr<AnalyticsBackend> backend) {
    std::unique_ptr<AnalyticsBackend> old = std::move(installed());
    installed() = std::move(backend);
    old.reset();
}

void Analytics::Configure(const std::string& file) {
    Install(std::make_unique<LocalAnalytics>(file.empty() ? DefaultFile() : file));
}

std::string Analytics::DefaultFile() {
    namespace fs = std::filesystem;
    fs::path base;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {  // a relative one is to be ignored
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || !*home) return {};
        base = fs::path(home) / ".local" / "state";
    }
    return (base / "stunttracks" / "analytics.jsonl").string();
}

}  // namespace st
