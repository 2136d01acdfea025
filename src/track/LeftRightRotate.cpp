/*
 * Computes the angles afresh from game time and the angles Start records, so no error builds up
 * from step to step.
 */
#include "track/LeftRightRotate.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "track/Oscillation.h"

namespace st {

ST_COMPONENT(LeftRightRotate) {
    t.Field("delta", &LeftRightRotate::delta);
    t.Field("Xspeed", &LeftRightRotate::Xspeed);
    t.Field("Yspeed", &LeftRightRotate::Yspeed);
    t.Field("Zspeed", &LeftRightRotate::Zspeed);
    t.Field("startRotation", &LeftRightRotate::startRotation);
}

// Replaces any startRotation set through the registered field.
void LeftRightRotate::Start() { startRotation = transform().localEulerAngles(); }

void LeftRightRotate::FixedUpdate() {
    // With delta 30 and Yspeed 2, the y angle swings by 30 either way, one full swing about every
    // 3.14 s.
    transform().SetEulerAngles(Oscillate(startRotation, delta, Vec3(Xspeed, Yspeed, Zspeed), Time::time()));
}

}  // namespace st
