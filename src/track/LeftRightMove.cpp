#include "track/LeftRightMove.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "track/Oscillation.h"

namespace st {

ST_COMPONENT(LeftRightMove) {
    t.field("delta", &LeftRightMove::delta);
    t.field("Xspeed", &LeftRightMove::Xspeed);
    t.field("Yspeed", &LeftRightMove::Yspeed);
    t.field("Zspeed", &LeftRightMove::Zspeed);
    t.field("startPos", &LeftRightMove::startPos);
}

void LeftRightMove::Start() { startPos = transform().localPosition(); }

void LeftRightMove::FixedUpdate() {
    transform().SetLocalPosition(Oscillate(startPos, delta, Vec3(Xspeed, Yspeed, Zspeed), Time::time()));
}

}  // namespace st
