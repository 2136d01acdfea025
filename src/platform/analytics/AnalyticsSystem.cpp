#include "platform/analytics/AnalyticsSystem.h"

#include "platform/analytics/Analytics.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(-49, [] { return std::make_unique<AnalyticsSystem>(); });
}  // namespace

void AnalyticsSystem::PollInput(Runtime&) { Analytics::Backend().Pump(); }

}  // namespace st
