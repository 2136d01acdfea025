/*
 * Registers a factory for the system during static initialisation, then pumps the current back-end
 * on each PollInput; with none installed, the call goes to the silent fallback.
 */
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/SystemOrder.h"

#include "platform/analytics/Analytics.h"
#include "platform/core/Runtime.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Analytics, [] { return std::make_unique<AnalyticsSystem>(); });
}  // namespace

AnalyticsSystem* AnalyticsSystem::Current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<AnalyticsSystem>() : nullptr;
}

void AnalyticsSystem::PollInput(Runtime&) { Analytics::Backend().Pump(); }

}  // namespace st
