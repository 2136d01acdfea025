#include "platform/ads/AdsSystem.h"

#include "platform/ads/Ads.h"
#include "platform/core/Runtime.h"

namespace st {
namespace {
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(-50, [] { return std::make_unique<AdsSystem>(); });
}  // namespace

void AdsSystem::PollInput(Runtime& rt) {
    AdNetwork& network = Ads::Network();
    network.Pump(rt.clock().unscaledUs);
    network.executor().Drain();
}

}  // namespace st
