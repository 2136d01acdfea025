#pragma once
// Private to the physics layer.
#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderState.h"

namespace st {

class BulletWorld;
class WheelCollider;

// The ray-cast suspension and tyre model behind WheelCollider, run once per wheel per step
// before the engine steps: forces go onto the body for the step.
class WheelSolver {
public:
    static void Step(BulletWorld& world, BodyState& body, ColliderState& wheel, float dt);
    // Shares the body's weight among its wheels so that, at rest, their loads balance about
    // the centre of mass.
    static void UpdateSprungMasses(BodyState& body);
    // Current suspension length (where the wheel hangs below its centre).
    static float Extension(const WheelCollider& w);
};

}  // namespace st
