#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/SystemOrder.h"

#include "platform/analytics/Analytics.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Analytics, [] { return std::make_unique<AnalyticsSystem>(); });
}  // namespace

void AnalyticsSystem::PollInput(Runtime&) { Analytics::Backend().Pump(); }

}  // namespace st
