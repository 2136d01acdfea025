#include "platform/vehicle/VehicleAssists.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"

namespace st {
namespace {
constexpr float kDeg = 3.14159265f / 180.0f;
}  // namespace

void VehicleAssists::Apply(const VehicleController& car, Rigidbody& rb, std::array<VehicleWheel, 4>& wheels,
                           int grounded, bool touching, bool handbrake) {
    AntiRoll(car, rb, wheels);
    if (grounded > 0) OnGround(car, rb, grounded, handbrake);
    else if (!touching) InAir(car, rb);
}

// A compressed side lifts, its partner across the axle is pulled down.
void VehicleAssists::AntiRoll(const VehicleController& car, Rigidbody& rb, std::array<VehicleWheel, 4>& wheels) {
    const Vec3 up = car.transform().up();
    for (int axle = 0; axle < 2; ++axle) {
        const VehicleWheel& l = wheels[static_cast<size_t>(axle * 2)];
        const VehicleWheel& r = wheels[static_cast<size_t>(axle * 2 + 1)];
        // A switched-off wheel is no longer on the bar.
        if (!l.collider || !r.collider || !l.collider->isActiveAndEnabled() || !r.collider->isActiveAndEnabled())
            continue;
        const float force = car.antiRoll * (l.compression - r.compression);
        if (force == 0) continue;
        if (l.grounded) rb.AddForceAtPosition(up * force, l.collider->transform().position());
        if (r.grounded) rb.AddForceAtPosition(up * -force, r.collider->transform().position());
    }
}

void VehicleAssists::OnGround(const VehicleController& car, Rigidbody& rb, int grounded, bool handbrake) {
    const Transform& t = car.transform();
    const Vec3 up = t.up();
    const Vec3 v = rb.velocity();
    const float share = static_cast<float>(grounded) / 4.0f;
    rb.AddForce(-up * (car.downforce * glm::dot(v, v) * share));
    // Past the slide limit the nose is turned back toward the path, so a lift mid-corner does
    // not spin the car and a thrown drift does not become a spin.
    const float along = glm::dot(v, t.forward());
    if (grounded < 2 || along <= 3.0f) return;
    const float slide = std::atan2(glm::dot(v, t.right()), along);
    if (handbrake) drifting_ = true;
    else if (std::fabs(slide) < kDriftEndAngle * kDeg) drifting_ = false;
    const float limit = drifting_ ? car.maxDriftAngle : car.maxSlideAngle;
    const float excess = std::fabs(slide) - limit * kDeg;
    if (excess <= 0) return;
    const float yaw = std::min(12.0f, car.driftRecovery * excess);
    rb.AddTorque(up * std::copysign(yaw, slide), ForceMode::Acceleration);
}

// Pitch and roll ease toward level with their spin damped. The heading is not pulled anywhere,
// but the yaw spin a steered take-off carries is damped, so the car lands about where it was heading.
void VehicleAssists::InAir(const VehicleController& car, Rigidbody& rb) {
    const Vec3 up = car.transform().up();
    const Vec3 g = Physics::gravity();
    const Vec3 worldUp = glm::length(g) > 1e-4f ? -glm::normalize(g) : Vec3(0, 1, 0);
    const Vec3 axis = glm::cross(up, worldUp);
    const float s = glm::length(axis);
    const float angle = std::atan2(s, glm::dot(up, worldUp));
    Vec3 accel(0);
    if (s > 1e-5f) accel += axis / s * (car.airStability * angle);
    const Vec3 w = rb.angularVelocity();
    const Vec3 yawSpin = worldUp * glm::dot(w, worldUp);
    accel -= (w - yawSpin) * car.airDamping + yawSpin * car.airYawDamping;
    if (const float m = glm::length(accel); m > kMostAirTurn) accel *= kMostAirTurn / m;
    rb.AddTorque(accel, ForceMode::Acceleration);
}

}  // namespace st
