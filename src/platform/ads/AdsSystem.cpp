/*
 * Registers the ads system at start-up and, at input time, drives the installed network from the
 * runtime's unscaled clock.
 */
#include "platform/ads/AdsSystem.h"
#include "platform/core/SystemOrder.h"

#include "platform/ads/Ads.h"
#include "platform/core/Runtime.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Ads, [] { return std::make_unique<AdsSystem>(); });
}  // namespace

AdsSystem* AdsSystem::Current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<AdsSystem>() : nullptr;
}

void AdsSystem::PollInput(Runtime& rt) {
    AdNetwork& network = Ads::Network();
    // Pump comes first, so steps it hands over can run in this frame's Drain.
    network.Pump(rt.clock().unscaledUs);
    network.executor().Drain();
}

}  // namespace st
