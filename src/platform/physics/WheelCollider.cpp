/*
 * Holds a wheel's settings and driving inputs, and reports what the last physics step made of
 * them. The setters check and store values; WheelSolver reads them in its step and writes the
 * contact, suspension length and spin straight into the private fields. GetGroundHit, rpm and
 * GetWorldPose only convert those fields, so a new torque or steer angle shows no effect on
 * contact or spin until the next step. Only centre and radius call ShapeChanged, as they are the
 * only settings that shape() passes on.
 */
#include "platform/physics/WheelCollider.h"

#include <cmath>
#include <numbers>

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelSolver.h"

namespace st {
namespace {
template <class Where>
WheelFrictionCurve checkedCurve(Where&& where, const char* what, WheelFrictionCurve c, const WheelFrictionCurve& old) {
    c.extremumSlip = checks::Range(where, what, c.extremumSlip, 0, 1e6f, old.extremumSlip);
    c.extremumValue = checks::Range(where, what, c.extremumValue, 0, 1e6f, old.extremumValue);
    c.asymptoteSlip = checks::Range(where, what, c.asymptoteSlip, 0, 1e6f, old.asymptoteSlip);
    c.asymptoteValue = checks::Range(where, what, c.asymptoteValue, 0, 1e6f, old.asymptoteValue);
    c.stiffness = checks::Range(where, what, c.stiffness, 0, 1e6f, old.stiffness);
    return c;
}
}  // namespace

// Starts the wheel hanging at full travel; the field's own default of 0 would mean fully
// compressed.
WheelCollider::WheelCollider() { extension_ = suspensionDistance_; }

void WheelCollider::SetCenter(Vec3 c) {
    const auto where = [this] { return Where(); };
    for (int i = 0; i < 3; ++i) center_[i] = checks::Finite(where, "center", c[i], center_[i]);
    ShapeChanged();
}

void WheelCollider::SetRadius(float r) {
    const auto where = [this] { return Where(); };
    // The lower limit is above zero because the solver divides by the radius to get the rolling
    // speed.
    radius_ = checks::Range(where, "radius", r, 1e-3f, 1e3f, radius_);
    ShapeChanged();
}

void WheelCollider::SetSuspensionDistance(float d) {
    const auto where = [this] { return Where(); };
    suspensionDistance_ = checks::Range(where, "suspensionDistance", d, 0, 1e3f, suspensionDistance_);
    // Shortening the travel must pull the wheel in with it: at extension 0.3, a new distance of
    // 0.1 leaves 0.1. Lengthening it changes nothing until the next step.
    extension_ = std::min(extension_, suspensionDistance_);
}

void WheelCollider::SetBumpStop(float metres) {
    bumpStop_ = checks::Range([this] { return Where(); }, "bumpStop", metres, 0, 1e3f, bumpStop_);
}

void WheelCollider::SetSuspensionSpring(JointSpring s) {
    const auto where = [this] { return Where(); };
    s.spring = checks::Range(where, "suspensionSpring.spring", s.spring, 0, 1e9f, spring_.spring);
    s.damper = checks::Range(where, "suspensionSpring.damper", s.damper, 0, 1e9f, spring_.damper);
    // A fraction of the travel, counted from full compression: 0.5 with a travel of 0.3 rests the
    // wheel at an extension of 0.15.
    s.targetPosition =
        checks::Range(where, "suspensionSpring.targetPosition", s.targetPosition, 0, 1, spring_.targetPosition);
    spring_ = s;
}

void WheelCollider::SetForceAppPointDistance(float d) {
    const auto where = [this] { return Where(); };
    forceAppPointDistance_ = checks::Finite(where, "forceAppPointDistance", d, forceAppPointDistance_);
}

void WheelCollider::SetWheelMass(float kg) {
    // Together with the radius this sets the spin inertia, half of mass times radius squared: 20
    // kg at 0.5 m gives 2.5.
    wheelMass_ = checks::Range([this] { return Where(); }, "mass", kg, 1e-3f, 1e6f, wheelMass_);
}

void WheelCollider::SetWheelDampingRate(float r) {
    const auto where = [this] { return Where(); };
    wheelDampingRate_ = checks::Range(where, "wheelDampingRate", r, 0, 1e6f, wheelDampingRate_);
}

void WheelCollider::SetForwardFriction(WheelFrictionCurve c) {
    forward_ = checkedCurve([this] { return Where(); }, "forwardFriction", c, forward_);
}

void WheelCollider::SetSidewaysFriction(WheelFrictionCurve c) {
    sideways_ = checkedCurve([this] { return Where(); }, "sidewaysFriction", c, sideways_);
}

void WheelCollider::SetMotorTorque(float nm) {
    motorTorque_ = checks::Finite([this] { return Where(); }, "motorTorque", nm, motorTorque_);
}

void WheelCollider::SetBrakeTorque(float nm) {
    // The solver caps the torque at 1e12 before using it, so even the largest float does not
    // overflow there.
    const auto where = [this] { return Where(); };
    // Callers lock wheels with the largest float; that is fine, infinity and NaN are not.
    brakeTorque_ = std::max(0.0f, checks::Finite(where, "brakeTorque", nm, brakeTorque_));
}

void WheelCollider::SetSteerAngle(float degrees) {
    const auto where = [this] { return Where(); };
    steerAngle_ = checks::Finite(where, "steerAngle", degrees, steerAngle_);
}

void WheelCollider::SetSprungMass(float kg) {
    const auto where = [this] { return Where(); };
    // Lasts only until WheelSolver::UpdateSprungMasses next runs for the body, which overwrites
    // it. At 0 the solver uses an even share of the body's mass as the wheel's effective mass.
    sprungMass_ = checks::Range(where, "sprungMass", kg, 0, 1e9f, sprungMass_);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) {
        // Clears the caller's struct too, so a reused one does not keep an old contact.
        hit = WheelHit{};
        return false;
    }
    hit = hit_;
    // The raw pointer inside hit_ dates from the last step, so it is replaced by what hitCollider_
    // refers to now.
    hit.collider = hitCollider_.get();
    return true;
}

// From radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * std::numbers::pi_v<float>); }

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Quat r = t.rotation();
    const Vec3 up = r * Vec3(0, 1, 0);
    position = t.TransformPoint(center_) - up * extension_;
    const float deg = std::numbers::pi_v<float> / 180.0f;
    // The rightmost turn applies first: spin about the axle, then steer about the up axis, then
    // the object's rotation. With spin and steer swapped, a steered wheel's axle would tilt as it
    // rolls.
    rotation = r * glm::angleAxis(steerAngle_ * deg, Vec3(0, 1, 0)) * glm::angleAxis(spinAngle_ * deg, Vec3(1, 0, 0));
}

void WheelCollider::ResetSprungMasses() {
    Rigidbody* rb = attachedRigidbody();
    if (!rb || !rb->world_) return;
    // Flush comes before the state_ test and the update, so both see what the flush leaves behind.
    rb->world_->Flush();
    if (rb->state_) WheelSolver::UpdateSprungMasses(*rb->state_);
}

ColliderShape WheelCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Wheel;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void WheelCollider::OnDisable() {
    // Besides clearing the result, this makes the solver treat the next contact as a first one,
    // taking the compression speed from the body's motion and not from the stale lastCompression_.
    // The spin is left alone, so rpm() keeps its last value.
    grounded_ = false;
    hit_ = WheelHit{};
    hitCollider_ = nullptr;
    extension_ = suspensionDistance_;
    Collider::OnDisable();
}

// Results such as rpm and sprungMass are not registered as properties; only settings and driving
// inputs are.
ST_COMPONENT(WheelCollider) {
    t.Base<Collider>();
    t.Property("center", &WheelCollider::center, &WheelCollider::SetCenter);
    t.Property("radius", &WheelCollider::radius, &WheelCollider::SetRadius);
    t.Property("suspensionDistance", &WheelCollider::suspensionDistance, &WheelCollider::SetSuspensionDistance);
    t.Property("bumpStop", &WheelCollider::bumpStop, &WheelCollider::SetBumpStop);
    t.Property("suspensionSpring", &WheelCollider::suspensionSpring, &WheelCollider::SetSuspensionSpring);
    t.Property("forceAppPointDistance", &WheelCollider::forceAppPointDistance,
               &WheelCollider::SetForceAppPointDistance);
    t.Property("mass", &WheelCollider::wheelMass, &WheelCollider::SetWheelMass);
    t.Property("wheelDampingRate", &WheelCollider::wheelDampingRate, &WheelCollider::SetWheelDampingRate);
    t.Property("forwardFriction", &WheelCollider::forwardFriction, &WheelCollider::SetForwardFriction);
    t.Property("sidewaysFriction", &WheelCollider::sidewaysFriction, &WheelCollider::SetSidewaysFriction);
    t.Property("motorTorque", &WheelCollider::motorTorque, &WheelCollider::SetMotorTorque);
    t.Property("brakeTorque", &WheelCollider::brakeTorque, &WheelCollider::SetBrakeTorque);
    t.Property("steerAngle", &WheelCollider::steerAngle, &WheelCollider::SetSteerAngle);
    t.Method("ResetSprungMasses", &WheelCollider::ResetSprungMasses);
}

}  // namespace st
