#include "track/LeftRightRotate.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "track/Oscillation.h"

namespace st {

ST_COMPONENT(LeftRightRotate) {
    t.field("delta", &LeftRightRotate::delta);
    t.field("Xspeed", &LeftRightRotate::Xspeed);
    t.field("Yspeed", &LeftRightRotate::Yspeed);
    t.field("Zspeed", &LeftRightRotate::Zspeed);
    t.field("startRotation", &LeftRightRotate::startRotation);
}

void LeftRightRotate::Start() { startRotation = transform().localEulerAngles(); }

void LeftRightRotate::FixedUpdate() {
    transform().SetEulerAngles(Oscillate(startRotation, delta, Vec3(Xspeed, Yspeed, Zspeed), Time::time()));
}

}  // namespace st
