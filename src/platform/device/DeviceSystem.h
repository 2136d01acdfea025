#pragma once
#include <optional>

#include "platform/core/EngineSystem.h"

namespace st {

// The device facts a run overrides (from the command line or a test). Each Runtime has its own,
// so the overrides end with it.
class DeviceSystem final : public EngineSystem {
public:
    std::optional<int> memoryMb;
    std::optional<bool> online;

    // The running runtime's, or null when none runs.
    static DeviceSystem* Current();
};

}  // namespace st
