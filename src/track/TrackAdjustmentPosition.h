#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// A track piece (first child) that waits displaced to local z -1 and slides into its resting
// place, `newPosition`, over `speedGoDown` when the player's car arrives.
class TrackAdjustmentPosition : public Component {
public:
    float speedGoDown = 0.25f;
    Vec3 newPosition{0};

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
