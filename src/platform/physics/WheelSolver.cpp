#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/QueryEngine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace st {
namespace {
// The bump stop's rubber, per kilogram the wheel carries: N/m and N·s/m.
constexpr float kBumpStiffness = 1500;
constexpr float kBumpDamping = 35;

float inertiaOf(const WheelCollider& w) { return std::max(1e-3f, 0.5f * w.wheelMass() * w.radius() * w.radius()); }

// Free wheel spin for the step: motor torque, the wheel's own damping, then the brake, which
// slows it toward standing still but never turns it backwards.
float spin(float omega, const WheelCollider& w, float dt) {
    const float inertia = inertiaOf(w);
    omega += w.motorTorque() / inertia * dt;
    omega -= omega * std::min(1.0f, w.wheelDampingRate() * dt / inertia);
    const float brake = w.brakeTorque() > 0 ? std::min(w.brakeTorque(), 1e12f) * dt / inertia : 0.0f;
    if (std::fabs(omega) <= brake) return 0;
    return omega - std::copysign(brake, omega);
}

// Grip coefficient for the longitudinal direction: full grip up to the curve's extremum, then
// the sliding value the curve gives.
float gripOf(const WheelFrictionCurve& c, float slip) {
    const float s = std::fabs(slip);
    return c.stiffness * (s <= c.extremumSlip ? c.extremumValue : c.Evaluate(s));
}
}  // namespace

float WheelSolver::Extension(const WheelCollider& w) { return w.extension_; }

void WheelSolver::UpdateSprungMasses(BodyState& b) {
    b.sprungDirty = false;
    const size_t n = b.wheels.size();
    if (n == 0) return;
    const double mass = b.rb->mass();
    // Loads as even as possible while their moment about the centre of mass is zero: the
    // least-squares solution m_i = M/n + a + b x_i + c z_i of the three balance equations.
    std::vector<double> xs(n), zs(n);
    double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (size_t i = 0; i < n; ++i) {
        const ColliderState& c = *b.wheels[i]->state_;
        const Vec3 p = c.relPosition - b.com;
        xs[i] = p.x;
        zs[i] = p.z;
        sx += xs[i];
        sz += zs[i];
        sxx += xs[i] * xs[i];
        szz += zs[i] * zs[i];
        sxz += xs[i] * zs[i];
    }
    const double nn = static_cast<double>(n), share = mass / nn;
    // A tiny ridge keeps a row of wheels (or a single one) solvable.
    const double eps = 1e-9 + 1e-6 * (sxx + szz);
    const double A[3][3] = {{nn, sx, sz}, {sx, sxx + eps, sxz}, {sz, sxz, szz + eps}};
    const double rhs[3] = {0, -share * sx, -share * sz};
    const double det = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
                       A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                       A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
    double coef[3] = {0, 0, 0};
    if (std::fabs(det) > 1e-18) {
        for (int k = 0; k < 3; ++k) {
            double M[3][3];
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col) M[r][col] = col == k ? rhs[r] : A[r][col];
            coef[k] =
                (M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                 M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0])) /
                det;
        }
    }
    std::vector<double> m(n);
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        m[i] = std::max(0.0, share + coef[0] + coef[1] * xs[i] + coef[2] * zs[i]);
        total += m[i];
    }
    for (size_t i = 0; i < n; ++i)
        b.wheels[i]->sprungMass_ = static_cast<float>(total > 0 ? m[i] * mass / total : share);
}

void WheelSolver::Step(BulletWorld& world, BodyState& b, ColliderState& cs, float dt) {
    auto& w = *static_cast<WheelCollider*>(cs.collider);
    btRigidBody& body = *b.body;
    const btTransform frame = body.getWorldTransform();
    const btTransform local = bt::T(cs.relPosition - b.com, cs.relRotation);
    const btTransform wheel = frame * local;
    const btVector3 origin = wheel.getOrigin();
    const btVector3 up = wheel.getBasis().getColumn(1);
    const btVector3 axleForward = wheel.getBasis().getColumn(2);
    const btVector3 forward = axleForward.rotate(up, w.steerAngle() * SIMD_RADS_PER_DEG);

    const float travel = w.suspensionDistance();
    const float reach = travel + w.radius() + w.contactOffset();
    // The suspension ray: solid colliders the wheel may touch, never its own body's.
    QueryMask mask;
    mask.groups = group::Solid;
    mask.skipBody = &b;
    mask.asker = &cs;
    QueryHit ray;
    const btVector3 to = origin - up * reach;
    if (!QueryEngine::Ray(world, origin, to, mask, ray)) {
        w.grounded_ = false;
        w.hit_ = WheelHit{};
        w.hitCollider_ = nullptr;
        w.extension_ = travel;
        w.lastCompression_ = 0;
        w.angularVelocity_ = spin(w.angularVelocity_, w, dt);
        w.spinAngle_ = std::fmod(w.spinAngle_ + w.angularVelocity_ * dt * SIMD_DEGS_PER_RAD, 360.0f);
        return;
    }
    const float distance = ray.fraction * reach;
    const btVector3 point = ray.point;
    btVector3 n = ray.normal;
    if (n.length2() < 1e-12f) n = up;
    n.normalize();
    const float ext = std::clamp(distance - w.radius(), 0.0f, travel);
    // Past full travel the tyre is pressed toward its rim: counted on, so the bump stop and the
    // damper keep working where the spring has run out.
    const float squashed = std::min(travel + w.radius(), travel + w.radius() - distance);
    const btVector3 comWorld = frame.getOrigin();
    BodyState* ground = ray.collider->owner;
    btVector3 v = body.getVelocityInLocalPoint(point - comWorld);
    if (ground) v -= ground->body->getVelocityInLocalPoint(point - ground->body->getWorldTransform().getOrigin());
    // On the first contact the wheel meets the ground at the speed it arrives with.
    const float compressionSpeed = w.grounded_ ? (squashed - w.lastCompression_) / dt : std::max(0.0f, -v.dot(up));
    const JointSpring spring = w.suspensionSpring();
    const float gravity = world.gravity().y < 0 ? -world.gravity().y : glm::length(world.gravity());
    const float restCompression = (1.0f - spring.targetPosition) * travel;
    const float compression = travel - ext;
    // The sprung weight is carried at the target position; the spring and damper act around it.
    float load =
        w.sprungMass_ * gravity + spring.spring * (compression - restCompression) + spring.damper * compressionSpeed;
    // The bump stop: a stiff, damped rubber over the last of the travel, so a hard landing is
    // caught before the body reaches the road. Its spring tops out at three rubber lengths (a
    // wheel switched on deep in the ground lifts the car, it does not throw it). Its rates are
    // per kilogram carried (every car gets the same catch) and held where one step of the
    // solver stays stable.
    if (const float into = squashed - (travel - w.bumpStop()); w.bumpStop() > 0 && into > 0) {
        const float stiffness = std::min(kBumpStiffness, 0.8f / (dt * dt));
        const float damping = std::min(kBumpDamping, 0.9f / dt);
        load += w.sprungMass_ * (stiffness * std::min(into, 3 * w.bumpStop()) + damping * compressionSpeed);
    }
    load = std::max(0.0f, load);

    w.grounded_ = true;
    w.extension_ = ext;
    w.lastCompression_ = squashed;
    w.hitCollider_ = ray.collider->collider;

    // Contact frame on the ground.
    btVector3 f = forward - n * forward.dot(n);
    if (f.length2() < 1e-12f) f = n.cross(up.cross(forward));
    f.normalize();
    const btVector3 side = n.cross(f);  // to the right
    btRigidBody* groundBody = ground && !ground->rb->isKinematic() ? ground->body.get() : nullptr;
    const float vf = v.dot(f), vs = v.dot(side);
    const float r = w.radius();
    const float effMass = std::max(1e-3f, w.sprungMass_ > 0 ? w.sprungMass_ : b.rb->mass() / float(b.wheels.size()));
    const float inertia = inertiaOf(w);

    // Along the tyre, solved with the wheel and the car together: the brake holds the wheel
    // with up to its torque, and the tyre force keeps the wheel rolling with the ground, within
    // grip. A brake strong enough stops car and wheel in one step; a weaker one slows the car
    // by nearly its full torque (the light wheel takes little of it).
    const WheelFrictionCurve fwdCurve = w.forwardFriction();
    float omega0 = w.angularVelocity_ + w.motorTorque() / inertia * dt;
    omega0 -= omega0 * std::min(1.0f, w.wheelDampingRate() * dt / inertia);
    const float brakeLimit = std::min(w.brakeTorque(), 1e12f);
    const float toLock = -omega0 * inertia / dt - vf * effMass * r / dt;  // brake torque that stops both
    const float brakeTorque = std::clamp(toLock, -brakeLimit, brakeLimit);
    const float toRoll = (omega0 * r - vf + brakeTorque * r * dt / inertia) / (dt * (r * r / inertia + 1.0f / effMass));
    const float fwdGrip = load * gripOf(fwdCurve, w.hit_.forwardSlip);
    float fx = std::clamp(toRoll, -fwdGrip, fwdGrip);
    // Across the tyre: the curve's force for the slip, never more than stops the sliding.
    const WheelFrictionCurve sideCurve = w.sidewaysFriction();
    const float sideSlip = vs / std::max(std::fabs(vf), 1.0f);
    const float stopSide = std::fabs(vs) * effMass / dt;
    const float curveSide = load * sideCurve.stiffness * sideCurve.Evaluate(sideSlip);
    float fy = -std::copysign(std::min(stopSide, curveSide), vs);
    // Both share one friction budget.
    const float budget =
        load * std::max(fwdCurve.stiffness * fwdCurve.extremumValue, sideCurve.stiffness * sideCurve.extremumValue);
    const float total = std::sqrt(fx * fx + fy * fy);
    bool sliding = std::fabs(toRoll) > fwdGrip;
    if (total > budget && total > 0) {
        fx *= budget / total;
        fy *= budget / total;
        sliding = true;
    }
    const float vfNext = vf + fx / effMass * dt;
    if (sliding) {  // the tyre slips: the wheel turns on its own torques, the brake slowing it
        float spun = omega0 - fx * r / inertia * dt;
        const float brakeStep = brakeLimit * dt / inertia;
        spun = std::fabs(spun) <= brakeStep ? 0.0f : spun - std::copysign(brakeStep, spun);
        w.angularVelocity_ = spun;
    } else {
        w.angularVelocity_ = std::fabs(toLock) <= brakeLimit ? 0.0f : vfNext / r;
    }
    w.spinAngle_ = std::fmod(w.spinAngle_ + w.angularVelocity_ * dt * SIMD_DEGS_PER_RAD, 360.0f);

    WheelHit& hit = w.hit_;
    hit.collider = ray.collider->collider;
    hit.point = bt::V(point);
    hit.normal = bt::V(n);
    hit.forwardDir = bt::V(f);
    hit.sidewaysDir = bt::V(side);
    hit.force = load;
    hit.forwardSlip = (vfNext - w.angularVelocity_ * r) / std::max(std::fabs(vfNext), 1.0f);
    hit.sidewaysSlip = sideSlip;

    if (b.rb->isKinematic()) return;
    // Forces act at the application point above the base of the wheel at rest.
    const float restExt = spring.targetPosition * travel;
    const btVector3 app = origin - up * (restExt + r) + up * w.forceAppPointDistance();
    const btVector3 force = up * load + f * fx + side * fy;
    body.applyForce(force, app - comWorld);
    if (groundBody) {
        groundBody->applyForce(-force, point - groundBody->getWorldTransform().getOrigin());
        groundBody->activate();
    }
}

}  // namespace st
