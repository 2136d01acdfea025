/*
 * Computes the scale afresh from game time and the scale Start records, so no error builds up from
 * step to step.
 */
#include "track/LeftRightScale.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "track/Oscillation.h"

namespace st {

ST_COMPONENT(LeftRightScale) {
    t.Field("delta", &LeftRightScale::delta);
    t.Field("Xspeed", &LeftRightScale::Xspeed);
    t.Field("Yspeed", &LeftRightScale::Yspeed);
    t.Field("Zspeed", &LeftRightScale::Zspeed);
    t.Field("startScale", &LeftRightScale::startScale);
}

void LeftRightScale::Start() { startScale = transform().localScale(); }

void LeftRightScale::FixedUpdate() {
    // delta is added, not multiplied: a start of 1 with delta 1.5 swings between -0.5 and 2.5.
    transform().SetLocalScale(Oscillate(startScale, delta, Vec3(Xspeed, Yspeed, Zspeed), Time::time()));
}

}  // namespace st
