#pragma once
#include "platform/core/Transform.h"

namespace st {

class Collider;

// A wheel's contact with the ground in the last physics step.
struct WheelHit {
    Collider* collider = nullptr;  // valid until the end of the frame
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 forwardDir{0};
    Vec3 sidewaysDir{0};
    float force = 0;         // suspension force, N
    float forwardSlip = 0;   // negative while the tyre spins under drive, positive while braking
    float sidewaysSlip = 0;  // sideways speed over rolling speed
};

}  // namespace st
