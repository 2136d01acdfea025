/*
 * Ends the ride by reversing the push, riding state, follow and camera switched at its start.
 */
#include "track/BridgeEnd.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "track/BridgeRide.h"
#include "track/FollowTarget.h"

namespace st {

ST_COMPONENT(BridgeEnd) {
    t.Field("bridgeCamera", &BridgeEnd::bridgeCamera);
    t.Field("sphereConstantForce", &BridgeEnd::sphereConstantForce);
}

void BridgeEnd::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (ConstantForce* push = sphereConstantForce.get()) push->SetEnabled(false);
    bridgeride::SetRiding(false);
    // Disabling is what releases the car; the target and offset stay set until the next ride
    // overwrites them.
    if (FollowTarget* follow = bridgeride::Follower()) follow->SetEnabled(false);
    SetActive(bridgeCamera, false);
}

}  // namespace st
