/*
 * Registers the component with the current physics world while it is enabled. The world is
 * remembered in world_, so OnDisable leaves the one that was joined, whatever Current returns by
 * then.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsSystem.h"

namespace st {

void ConstantForce::OnEnable() {
    world_ = PhysicsSystem::Current();
    if (world_) world_->AddConstantForce(*this);
}

void ConstantForce::OnDisable() {
    if (world_) world_->RemoveConstantForce(*this);
    world_ = nullptr;
}

ST_COMPONENT(ConstantForce) {
    t.Field("force", &ConstantForce::force);
    t.Field("relativeForce", &ConstantForce::relativeForce);
    t.Field("torque", &ConstantForce::torque);
    t.Field("relativeTorque", &ConstantForce::relativeTorque);
}

}  // namespace st
