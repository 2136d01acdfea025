#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/prefs/PrefStore.h"

namespace st {

// The runtime's saved profile. Every Runtime starts with an empty in-memory store; the engine
// opens the player's file in it. The frame's writes are committed at the end of each frame, and
// the store closes (committing what is pending) when its runtime goes.
class ProfileSystem final : public EngineSystem {
public:
    PrefStore& store() { return store_; }
    void EndFrame(Runtime&) override { store_.CommitFrame(); }

    // The running runtime's, or null when none runs.
    static ProfileSystem* Current();

private:
    PrefStore store_;
};

}  // namespace st
