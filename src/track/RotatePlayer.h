#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// A volume that turns the player's car to the angles `newRotation` over `time` (the shortest
// way) when anything enters it.
class RotatePlayer : public Component {
public:
    Vec3 newRotation{0};
    float time = 1;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
