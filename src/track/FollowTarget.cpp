/*
 * Copies the target's world position plus the offset, leaving rotation alone; without a target the
 * object stays put.
 */
#include "track/FollowTarget.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(FollowTarget) {
    t.Field("target", &FollowTarget::target);
    t.Field("offset", &FollowTarget::offset);
}

void FollowTarget::LateUpdate() {
    if (Transform* t = target.get()) transform().SetPosition(t->position() + offset);
}

}  // namespace st
