/*
 * Moves the object up by speed times the step's time.
 */
#include "track/MoveUpwards.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(MoveUpwards) { t.Field("speed", &MoveUpwards::speed); }

void MoveUpwards::FixedUpdate() {
    // Speed 300 over 0.02 s gives 6, cut to 5; negative speeds are not limited.
    const float step = std::min(speed * Time::deltaTime(), kMaxStep);
    transform().Translate(Vec3(0, step, 0), true);
}

}  // namespace st
