/*
 * Holds a rigid body's settings and passes changes to its Bullet body when it has one. Setters
 * check their input, store the value here and then, where the simulation depends on it at once,
 * notify the world or write to the body. Velocity and pose are read from the Bullet body while it
 * is in a world, and otherwise from the stored fields or the Transform. Forces and move targets
 * are only recorded here, behind flags, for the next physics step. Enabling joins the current
 * world; disabling or destruction leaves it.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/PhysicsSystem.h"

namespace st {
namespace {
// Above zero because Bullet treats a body of mass 0 as static.
constexpr float kMinMass = 1e-7f;
constexpr float kMaxMass = 1e9f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gives a factor per world axis, 0 where the position is frozen and 1 where it is free, so
// multiplying removes frozen components. Mask 10 (X and Z) gives (0, 1, 0); rotation bits have no
// effect here.
Vec3 freeAxes(int constraints) {
    return Vec3(constraints & RigidbodyConstraints::FreezePositionX ? 0.f : 1.f,
                constraints & RigidbodyConstraints::FreezePositionY ? 0.f : 1.f,
                constraints & RigidbodyConstraints::FreezePositionZ ? 0.f : 1.f);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

std::string Rigidbody::Where() const { return "Rigidbody on \"" + gameObject().path() + "\""; }

void Rigidbody::SetMass(float kg) {
    // Passed as a callable, so the path string is built only if the check calls it.
    const auto where = [this] { return Where(); };
    const float m = checks::Range(where, "mass", kg, kMinMass, kMaxMass, mass_);
    if (m == mass_) return;  // games set it every step; rebuilding the inertia each time is waste
    mass_ = m;
    if (world_) world_->BodyMassChanged(*this);
}

void Rigidbody::SetDrag(float d) {
    drag_ = checks::Range([this] { return Where(); }, "drag", d, 0, 1e9f, drag_);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = checks::Range([this] { return Where(); }, "angularDrag", d, 0, 1e9f, angularDrag_);
}

void Rigidbody::SetUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    if (state_) state_->gravityRevision = 0;
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    velocity_ = angularVelocity_ = Vec3(0);
    if (world_) world_->BodyKinematicChanged(*this);
}

void Rigidbody::SetConstraints(int mask) {
    // Unknown bits are dropped and the rest still apply: 131 (128 + 2 + 1) becomes 2, freezing X
    // only.
    if (mask & ~RigidbodyConstraints::FreezeAll) {
        Log::Warning(Where() + ": constraints " + std::to_string(mask) + " has bits other than 2..64; using " +
                     std::to_string(mask & RigidbodyConstraints::FreezeAll));
        mask &= RigidbodyConstraints::FreezeAll;
    }
    constraints_ = mask;
    velocity_ *= freeAxes(mask);
    if (world_) world_->BodyConstraintsChanged(*this);
}

void Rigidbody::SetMaxAngularVelocity(float w) {
    const auto where = [this] { return Where(); };
    maxAngularVelocity_ = checks::Range(where, "maxAngularVelocity", w, 0, 1e9f, maxAngularVelocity_);
}

Vec3 Rigidbody::centerOfMass() const {
    // The world may have work queued that changes the centre, so it is flushed before the field is
    // read.
    if (world_) world_->Flush();
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    if (!finite(local)) {
        Log::Warning(Where() + ": centerOfMass must be finite numbers; kept the old one");
        return;
    }
    // An equal value is skipped only if the centre was already custom. If it came from the
    // colliders, the same value must still go through, to pin it against later collider changes.
    if (customCenterOfMass_ && local == centerOfMass_) return;
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (world_) world_->BodyMassChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    if (world_) world_->BodyMassChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

Vec3 Rigidbody::velocity() const {
    // The simulation changes the body's velocity without updating velocity_, so in a world the
    // field may be out of date.
    if (state_ && state_->inWorld) return bt::V(state_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!finite(v)) {
        Log::Warning(Where() + ": velocity must be finite numbers; kept the old one");
        return;
    }
    v *= freeAxes(constraints_);
    velocity_ = v;
    if (state_) {
        state_->body->setLinearVelocity(bt::V(v));
        // Bullet does not simulate a sleeping body, so without this the new velocity would have no
        // effect until something else woke it.
        state_->body->activate();
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (state_ && state_->inWorld) return bt::V(state_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!finite(w)) {
        Log::Warning(Where() + ": angularVelocity must be finite numbers; kept the old one");
        return;
    }
    angularVelocity_ = w;
    if (state_) {
        // The field keeps the full vector, while the body gets it scaled per axis by its angular
        // factor.
        state_->body->setAngularVelocity(bt::V(w) * state_->body->getAngularFactor());
        state_->body->activate();
    }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    // Adds the spin's share at that point: turning at (0, 0, 2) rad/s, a point 1 m along X from
    // the centre of mass gains (0, 2, 0) m/s.
    return velocity() + glm::cross(angularVelocity(), p - worldCenterOfMass());
}

Vec3 Rigidbody::position() const {
    if (state_ && state_->inWorld) {
        const btTransform& f = state_->body->getWorldTransform();
        // A Bullet body's origin is its centre of mass, so the rotated offset is taken off to get
        // the object's origin. With the body at (0, 1, 0), unrotated, and an offset of (0, 0.5,
        // 0), the result is (0, 0.5, 0).
        return bt::V(f.getOrigin()) - bt::Q(f.getRotation()) * state_->com;
    }
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (state_ && state_->inWorld) return bt::Q(state_->body->getWorldTransform().getRotation());
    return transform().rotation();
}

// The caller supplies the slots for the two modes that depend on mass; `torque` picks the linear
// or angular slot for the other two. A rejected vector leaves all sums and hasPending_ unchanged.
void Rigidbody::Accumulate(Vec3& forceSlot, Vec3& impulseSlot, const Vec3& v, ForceMode mode, bool torque) {
    if (!finite(v)) {
        Log::Warning(Where() + ": a force or torque must be finite numbers; ignored");
        return;
    }
    switch (mode) {
        case ForceMode::Force: forceSlot += v; break;
        case ForceMode::Acceleration: (torque ? angularAccel_ : accel_) += v; break;
        case ForceMode::Impulse: impulseSlot += v; break;
        case ForceMode::VelocityChange: (torque ? angularVelocityChange_ : velocityChange_) += v; break;
    }
    hasPending_ = true;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) { Accumulate(force_, impulse_, f, mode, false); }

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) { Accumulate(torque_, angularImpulse_, t, mode, true); }

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    AddForce(f, mode);
    // The lever arm starts at the centre of mass, so a force through it adds no torque. A push of
    // (0, 10, 0) at 1 m along X adds (0, 0, 10).
    AddTorque(glm::cross(p - worldCenterOfMass(), f), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vec3 c = worldCenterOfMass();
    const float distance = glm::length(c - position);
    if (radius > 0 && distance > radius) return;
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; falloff uses the real distance. With force 100,
    // radius 10, upwardsModifier 3 and the body 4 m away along X, falloff is 0.6 and the direction
    // (0.8, 0.6, 0), giving (48, 36, 0).
    Vec3 dir = c - (position - Vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    // A body right at the lowered centre has no direction to normalise, so it is pushed straight
    // up.
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!finite(p)) {
        Log::Warning(Where() + ": MovePosition needs finite numbers; ignored");
        return;
    }
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    moveRotation_ = glm::normalize(q);
    hasMoveRotation_ = true;
}

bool Rigidbody::IsSleeping() const { return state_ && state_->inWorld && !state_->body->isActive(); }

void Rigidbody::WakeUp() {
    // The forced form also wakes kinematic bodies, which a plain activate() skips.
    if (state_) state_->body->activate(true);
}

void Rigidbody::Sleep() {
    // Bullet refuses to change this state, so going on would stop the body without putting it to
    // sleep.
    if (state_ && state_->body->getActivationState() != DISABLE_DEACTIVATION) {
        state_->body->setActivationState(ISLAND_SLEEPING);
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void Rigidbody::OnEnable() {
    if (BulletWorld* w = PhysicsSystem::Current()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

// Properties set by name go through the same setters as code does, so the same checks apply.
ST_COMPONENT(Rigidbody) {
    t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    t.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    t.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    t.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
    t.Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
    t.Property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::SetCenterOfMass);
    t.Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
    t.Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity);
    t.Method("WakeUp", &Rigidbody::WakeUp);
    t.Method("Sleep", &Rigidbody::Sleep);
    t.Method("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
}

}  // namespace st
