#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "race/CarController.h"

namespace st {

// Drives an AI car of the spline race: full throttle within a second, three box sensors
// (ahead, right, left) that feed a steering value, released in one nudge whenever the
// periodic timer runs out, which also draws a new top speed.
class AIBasedCar : public Component {
public:
    static constexpr float kThrottleStep = 0.02f;
    static constexpr float kTimerReset = 5;
    static constexpr float kTimerRate = 1.2f;
    static constexpr float kWander = 0.3f;

    float accels = 0;
    bool handbrake = false;
    float h = 0;
    float WanderSensitivity = 0;
    float m_MaxDistance = 10;
    bool m_HitDetectForward = false, m_HitDetectRight = false, m_HitDetectLeft = false;
    Ref<Collider> m_Collider;
    RaycastHit m_HitForward, m_HitRight, m_HitLeft;
    Ref<SplineFollower> spline;
    Ref<CarController> m_car;
    float timer = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

private:
    bool Debugging() const;
    float LateralOffset() const;
};

}  // namespace st
