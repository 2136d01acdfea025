#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace st {

class WaypointMover;

// The race's finish line. The opponent arriving stops there and marks the race lost
// ("loose"); the player arriving after it fails the level, before it clears it.
class stopaicar : public Component {
public:
    Ref<WaypointMover> aicarscript;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }

private:
    // The player's car reports with each of its colliders (body and wheels); the race is
    // decided by the first of them only.
    bool playerArrived_ = false;
};

}  // namespace st
