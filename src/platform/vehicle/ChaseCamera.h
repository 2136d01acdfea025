#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace st {

class VehicleController;

// The third-person camera behind the player's car. Each LateUpdate it works out where it
// wants to be from the current settings (so values the game changes take effect on the next
// update), eases toward that, and drives the Camera on its own object: the field of view
// widens from minimumFOV with the car's speed.
//
// Framing: with `aboveRoof` the height is taken from the top of the car's body box, so a tall
// car and a low one are seen alike; `carScreenHeight` (-1 the bottom edge .. 1 the top, 0 the
// middle) is where the car sits in the picture: below the middle, the road ahead shows above it.
class ChaseCamera : public Component {
public:
    Ref<Transform> target;
    Ref<VehicleController> playerCar;  // its speed widens the view; unset: the registry's car
    float distance = 5.9f;             // behind the target
    float height = 1.3f;               // above the target
    float verticalOrbitAngle = 0;      // degrees; higher looks down on the car from above
    float lookAtHeight = 0.8f;         // the point looked at, above the target (without a body box)
    bool aboveRoof = false;            // height counts from the top of the car's body box
    float carScreenHeight = 0;         // where the car sits on the screen, -1..1
    float minimumFOV = 42;             // degrees, at a standstill
    float maximumFOV = 70;             // degrees, at speedForMaximumFOV (never below minimumFOV)
    float speedForMaximumFOV = 220;    // km/h
    float followSpeed = 10;            // 1/s, how fast the orbit eases to the wanted one
    float turnSpeed = 4;               // 1/s, how fast the view swings round behind the car
    float heightDamping = 10;          // 1/s, eases the camera over bumps and landings
    float fovSpeed = 3;                // 1/s
    bool avoidObstacles = true;        // pulls in in front of walls between car and camera
    int obstacleLayers = Physics::DefaultRaycastLayers;
    float shadowRadius = 40;           // metres around the car the sun's shadow map covers; 0: the view's
    float boostFovKick = 9;            // degrees the view widens while boosting (nitro)
    float shakeDistance = 0.3f;        // metres the camera jolts at full shake
    float shakeAngle = 2.5f;           // degrees it tips at full shake
    float shakeDecay = 2.2f;           // 1/s, how fast a shake dies away

    // Live: what the camera uses now.
    float fieldOfView = 42;
    Vec3 desiredPosition{0};

    // The next update jumps straight to the wanted pose (after a teleport, a new target).
    void Snap() { snap_ = true; }
    // A jolt (a hard landing, a crash): `strength` 0..1 adds to the shake, which dies away.
    void Shake(float strength);
    float shake() const { return shake_; }
    // While boosting the view widens by boostFovKick.
    void SetBoost(bool on) { boosting_ = on; }
    bool boosting() const { return boosting_; }

    void OnEnable() override { snap_ = true; }
    void LateUpdate() override;
    bool wantsFrameCalls() const override { return true; }

private:
    float WantedFov() const;
    void MeasureBody(const Transform& t);

    float yaw_ = 0;        // degrees, the heading the view follows
    Vec3 offset_{0};       // from the focus point to the camera
    float focusHeight_ = 0;
    float bodyTop_ = 0, bodyMiddle_ = 0;  // of the target's body box, above its root
    bool hasBody_ = false;
    Ref<Transform> lastTarget_;
    bool snap_ = true;
    bool boosting_ = false;
    float boostFov_ = 0;    // degrees of kick now
    float shake_ = 0;       // 0..1
    float shakeTime_ = 0;   // drives the shake's wobble
};

}  // namespace st
