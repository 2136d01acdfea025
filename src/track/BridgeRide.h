#pragma once

namespace st {

class Collider;
class FollowTarget;
class Rigidbody;
class Transform;

// What the bridge's two ends share: the gameplay pieces a ride switches, found through the
// level controller and the car manager.
namespace bridgeride {
// The car's follow component (LevelManager.playerFollowTargetScript, or the driven car's own
// FollowTarget when that reference is on another car or empty), null if none.
FollowTarget* Follower();
// Chase camera, driving controls and the car's body switched for riding (true) or driving.
void SetRiding(bool riding);
// The carrier sphere and the car must not collide: the car rides inside the sphere's path.
void IgnoreCarrier(Rigidbody& sphere);
}  // namespace bridgeride

}  // namespace st
