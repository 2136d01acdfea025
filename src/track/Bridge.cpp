/*
 * Hands the car to the carrier sphere when a collider tagged Player enters. BridgeEnd reverses the
 * switches made here, apart from the ignored collisions, which neither end restores.
 */
#include "track/Bridge.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "track/BridgeRide.h"
#include "track/FollowTarget.h"

namespace st {

ST_COMPONENT(Bridge) {
    t.Field("Sphere", &Bridge::Sphere);
    t.Field("bridgeCamera", &Bridge::bridgeCamera);
    t.Field("sphereConstantForce", &Bridge::sphereConstantForce);
}

void Bridge::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (ConstantForce* push = sphereConstantForce.get()) push->SetEnabled(true);
    bridgeride::SetRiding(true);
    if (Rigidbody* sphere = Sphere.get()) {
        bridgeride::IgnoreCarrier(*sphere);
        if (FollowTarget* follow = bridgeride::Follower()) {
            // Target and offset are set before the component is enabled, so a follow that was off
            // does not start with old values.
            follow->target = &sphere->transform();
            follow->offset = Vec3(0, -1, 0);
            follow->SetEnabled(true);
        }
    }
    SetActive(bridgeCamera, true);
}

}  // namespace st
