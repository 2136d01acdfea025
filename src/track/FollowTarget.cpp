#include "track/FollowTarget.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(FollowTarget) {
    t.field("target", &FollowTarget::target);
    t.field("offset", &FollowTarget::offset);
}

void FollowTarget::LateUpdate() {
    if (Transform* t = target.get()) transform().setPosition(t->position() + offset);
}

}  // namespace st
