#pragma once
#include <cmath>

#include "platform/core/Transform.h"

namespace st {

// start + delta x sin(t x speed) per axis: the swing the LeftRight movers share.
inline Vec3 Oscillate(const Vec3& start, float delta, const Vec3& speed, float t) {
    return start + delta * Vec3(std::sin(t * speed.x), std::sin(t * speed.y), std::sin(t * speed.z));
}

}  // namespace st
