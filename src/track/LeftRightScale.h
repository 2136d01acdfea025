#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// Swings its object's local scale around where it started: every physics step each axis is
// start + delta x sin(t x speed), t the game time; an axis with speed 0 holds its start value.
class LeftRightScale : public Component {
public:
    float delta = 1.5f;
    float Xspeed = 0;
    float Yspeed = 0;
    float Zspeed = 0;
    Vec3 startScale{0};

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace st
