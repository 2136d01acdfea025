#include "track/FollowTarget.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(FollowTarget) {
    t.field("target", &FollowTarget::target);
    t.field("offset", &FollowTarget::offset);
}

void FollowTarget::LateUpdate() {
    if (Transform* t = target.get()) transform().SetPosition(t->position() + offset);
}

}  // namespace st
