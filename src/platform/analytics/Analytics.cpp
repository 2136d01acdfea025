#include "platform/analytics/Analytics.h"
#include "platform/device/UserDirs.h"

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
    const std::filesystem::path base = UserDirs::State();
    if (base.empty()) return {};
    return (base / "stunttracks" / "analytics.jsonl").string();
}

}  // namespace st
