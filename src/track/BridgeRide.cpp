/*
 * Finds the level controller and car manager afresh on each call and keeps no state here, so both
 * ends of a bridge act on the car being driven at that moment.
 */
#include "track/BridgeRide.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "track/FollowTarget.h"
#include "vehicle/CarManager.h"

namespace st::bridgeride {

FollowTarget* Follower() {
    LevelManager* lm = LevelManager::instance.get();
    if (!lm) return nullptr;
    // A scene holds one follow reference but carries every car; the one that counts is on the
    // car being driven, so the level controller is pointed at that one.
    CarManager* cm = CarManager::instance.get();
    Rigidbody* car = cm ? cm->playerRigidBody.get() : nullptr;
    auto* follow = dynamic_cast<FollowTarget*>(lm->playerFollowTargetScript.get());
    // A reference that is empty or on another car gives way to the driven car's own follow. If
    // that car has none, the reference already held is returned unchanged.
    if (car && (!follow || &follow->gameObject() != &car->gameObject()))
        if (FollowTarget* own = car->gameObject().GetComponent<FollowTarget>()) {
            // Stored in the level controller too, so the next call for the same car finds the
            // right one without searching.
            lm->playerFollowTargetScript = own;
            follow = own;
        }
    return follow;
}

void SetRiding(bool riding) {
    if (LevelManager* lm = LevelManager::instance.get()) {
        if (Camera* cam = lm->DrivingCameraComponent.get()) cam->SetEnabled(!riding);
        SetActive(lm->DrivingCanvas, !riding);
    }
    // A kinematic body is not moved by forces or gravity, which leaves its placement to the
    // follow.
    if (CarManager* cm = CarManager::instance.get())
        if (Rigidbody* body = cm->playerRigidBody.get()) body->SetIsKinematic(riding);
}

void IgnoreCarrier(Rigidbody& sphere) {
    CarManager* cm = CarManager::instance.get();
    Rigidbody* car = cm ? cm->playerRigidBody.get() : nullptr;
    if (!car) return;
    const auto carColliders = car->gameObject().GetComponentsInChildren<Collider>(true);
    // Collisions are ignored per pair of colliders: 2 on the sphere and 5 on the car take 10
    // calls.
    for (Collider* s : sphere.gameObject().GetComponentsInChildren<Collider>(true))
        for (Collider* c : carColliders) Physics::IgnoreCollision(*s, *c);
}

}  // namespace st::bridgeride
