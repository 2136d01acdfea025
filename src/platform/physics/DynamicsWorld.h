#pragma once
// Private to the physics layer.
#include "platform/physics/BulletIncludes.h"

namespace st {

// Bullet's world with our damping: drag scales velocity by exactly 1 / (1 + drag * dt) every
// step (Bullet's own rule is (1 - d)^dt), and spin is capped at the body's maximum.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace st
