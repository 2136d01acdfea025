/*
 * Computes the local position afresh from game time and the position Start records, so no error
 * builds up from step to step.
 */
#include "track/LeftRightMove.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "track/Oscillation.h"

namespace st {

ST_COMPONENT(LeftRightMove) {
    t.Field("delta", &LeftRightMove::delta);
    t.Field("Xspeed", &LeftRightMove::Xspeed);
    t.Field("Yspeed", &LeftRightMove::Yspeed);
    t.Field("Zspeed", &LeftRightMove::Zspeed);
    t.Field("startPos", &LeftRightMove::startPos);
}

// Replaces any startPos set through the registered field.
void LeftRightMove::Start() { startPos = transform().localPosition(); }

void LeftRightMove::FixedUpdate() {
    // With delta 2 and Xspeed 1, x is about 1.68 past its start at t = 1.
    transform().SetLocalPosition(Oscillate(startPos, delta, Vec3(Xspeed, Yspeed, Zspeed), Time::time()));
}

}  // namespace st
