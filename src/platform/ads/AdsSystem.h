#pragma once
#include "platform/core/EngineSystem.h"

namespace st {

// Gives the ad network its slot in the frame: at input time it lets the network do its due
// work, then runs the steps handed to the main loop, in arrival order.
class AdsSystem final : public EngineSystem {
public:
    void PollInput(Runtime& rt) override;
};

}  // namespace st
