#pragma once
#include "platform/core/Transform.h"

namespace st {

// How a virtual camera aims at its look-at target: at the target's origin moved by
// `trackedObjectOffset` in the target's own axes (x to its right).
struct AimComposer {
    Vec3 trackedObjectOffset{0};
    float damping = 0;  // seconds to close most of an aim change; 0 aims at once
};

}  // namespace st
