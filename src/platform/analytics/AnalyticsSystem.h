#pragma once
#include "platform/core/EngineSystem.h"

namespace st {

// Gives the analytics back-end its slot at the start of each frame.
class AnalyticsSystem final : public EngineSystem {
public:
    void PollInput(Runtime& rt) override;
};

}  // namespace st
