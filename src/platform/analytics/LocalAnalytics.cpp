/*
 * Turns each event into one timestamped JSON line for the writer, and drops events while
 * collection is off, as it is at first. The dependency check reports Available through the worker,
 * which Pump moves along, so the continuation is not called from inside the request.
 */
#include "platform/analytics/LocalAnalytics.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace st {
namespace {
std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
    return buf;
}
}  // namespace

LocalAnalytics::LocalAnalytics(std::string file) : writer_(std::move(file)) {}

LocalAnalytics::~LocalAnalytics() { checks_.Stop(); }

void LocalAnalytics::CheckAndFixDependenciesAsync(Continuation continuation) {
    // The local sink needs nothing; the check only has to finish somewhere else.
    checks_.Post(0, [c = std::move(continuation)] {
        if (c) c(DependencyStatus::Available);
    });
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { enabled_ = enabled; }

void LocalAnalytics::LogEvent(std::string_view name) {
    if (!enabled_) return;
    nlohmann::ordered_json line;
    line["time"] = utcNow();
    line["name"] = std::string(name);
    // Compact output escapes a newline inside the name, which keeps Append's rule of one line per
    // call. Invalid UTF-8 is replaced, where the default handler would throw.
    writer_.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::Pump() { checks_.RunUntil(0); }

}  // namespace st
