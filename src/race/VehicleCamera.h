#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "race/CarController.h"

namespace st {

// The spline race's camera: follows the player's car with smoothed angles, a fixed distance
// behind its look point unless something on the line-of-sight layers is in the way, and offers
// one reset of an overturned car per scene.
class VehicleCamera : public Component {
public:
    static constexpr float kResetForce = 500000;

    Ref<GameObject> target;
    float smoothX = 0.3f, smoothY = 0.3f, smoothZ = 0.3f;
    float distance = 5;
    float height = 1;
    float Angle = 20;
    int lineOfSightMask = 0;
    float yVelocity = 0, xVelocity = 0, zVelocity = 0;
    float restTime = 0;
    Ref<Rigidbody> myRigidbody;
    Ref<CarController> carScript;
    float ZAngle = 0;

    void Start() override;
    void FixedUpdate() override;
    void RestCar();
    float AdjustLineOfSight(const Vec3& point, const Vec3& direction) const;

    // Critically damped smoothing of an angle along the shorter arc (degrees), no speed limit.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
};

}  // namespace st
