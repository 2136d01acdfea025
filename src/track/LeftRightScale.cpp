#include "track/LeftRightScale.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "track/Oscillation.h"

namespace st {

ST_COMPONENT(LeftRightScale) {
    t.field("delta", &LeftRightScale::delta);
    t.field("Xspeed", &LeftRightScale::Xspeed);
    t.field("Yspeed", &LeftRightScale::Yspeed);
    t.field("Zspeed", &LeftRightScale::Zspeed);
    t.field("startScale", &LeftRightScale::startScale);
}

void LeftRightScale::Start() { startScale = transform().localScale(); }

void LeftRightScale::FixedUpdate() {
    transform().SetLocalScale(Oscillate(startScale, delta, Vec3(Xspeed, Yspeed, Zspeed), Time::time()));
}

}  // namespace st
