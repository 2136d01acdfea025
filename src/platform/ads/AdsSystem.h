#pragma once
#include <memory>

#include "platform/ads/AdNetwork.h"
#include "platform/core/EngineSystem.h"

namespace st {

// Gives the ad network its slot in the frame: at input time it lets the network do its due
// work, then runs the steps handed to the main loop, in arrival order.
//
// It owns the runtime's network (Ads::Install puts it here), which shuts down with the runtime,
// after the scenes whose components used it.
class AdsSystem final : public EngineSystem {
public:
    void PollInput(Runtime& rt) override;

    std::unique_ptr<AdNetwork> network;  // null: no ads

    // The running runtime's, or null when none runs.
    static AdsSystem* Current();
};

}  // namespace st
