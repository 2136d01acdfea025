#pragma once
#include "platform/core/Component.h"

namespace st {

// A ball the car can kick: hit by the player's car, it gets an explosion push from the world
// point (1, 10, 1) of strength 10 and radius 10 (nothing when it lies farther than that).
class Football : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
