#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

class BulletWorld;

// Pushes the Rigidbody on the same object every physics step while enabled: world-space force
// and torque plus the relative ones, turned with the body.
class ConstantForce final : public Component {
public:
    Vec3 force{0};
    Vec3 relativeForce{0};
    Vec3 torque{0};
    Vec3 relativeTorque{0};

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCalls() const override { return false; }

private:
    BulletWorld* world_ = nullptr;
};

}  // namespace st
