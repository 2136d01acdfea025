/*
 * While the flag is set, reads the world Euler angles each frame and writes them back with z
 * zeroed.
 */
#include "track/BoundRotation.h"

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(BoundRotation) { t.Field("z", &BoundRotation::z); }

void BoundRotation::Update() {
    if (!z) return;
    const Vec3 e = transform().eulerAngles();
    transform().SetEulerAngles(Vec3(e.x, e.y, 0));
}

}  // namespace st
