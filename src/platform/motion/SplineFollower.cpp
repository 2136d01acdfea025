/*
 * Each physics step moves the progress on by speed times step time, asks the spline for the pose
 * there and puts the object at it. FixedUpdate changes the progress, Evaluate works out the pose
 * without moving anything, and Place applies it through the Rigidbody or, without one, straight to
 * the transform. SetPercent ends in the same Place call for jumps made from code.
 */
#include "platform/motion/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace st {

ST_COMPONENT(SplineFollower) {
    t.Field("spline", &SplineFollower::spline);
    t.Field("followSpeed", &SplineFollower::followSpeed);
    // This setter only stores the number, without SetPercent's range check and placing; the spline
    // wraps or clamps it when it is evaluated.
    t.Property("percent", &SplineFollower::percentField, &SplineFollower::SetPercentField);
    t.Field("motion", &SplineFollower::motion);
    t.Field("startFromPosition", &SplineFollower::startFromPosition);
    t.Field("alignVelocity", &SplineFollower::alignVelocity);
    // After the game's behaviours, so speeds and offsets set in this step are used at once.
    t.Order(100);
}

void SplineFollower::SetSpline(Spline* s) { spline = s; }

void SplineFollower::SetPercent(double p) {
    if (!std::isfinite(p)) p = 0;
    if (Spline* s = spline.get(); s && s->closed) {
        p = std::fmod(p, 1.0);
        if (p < 0) p += 1.0;
    } else {
        p = std::clamp(p, 0.0, 1.0);
    }
    percent_ = p;
    // While inactive or disabled only the progress changes, and the object stays where it is.
    if (isActiveAndEnabled()) Place();
}

void SplineFollower::Evaluate(Vec3& position, Quat& rotation) const {
    const Spline* s = spline.get();
    const Transform& self = transform();
    if (!s) {
        position = self.position();
        rotation = self.rotation();
        return;
    }
    const Vec3 p = s->EvaluatePosition(percent_);
    const Vec3 dir = s->EvaluateDirection(percent_);
    // The curve's frame: its direction, kept upright.
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    // Positive pitch tips the nose down, hence the minus: dir.y = 0.5 gives -30 degrees. The clamp
    // keeps a value rounded just past 1 from making asin return NaN.
    const float pitch = -glm::degrees(std::asin(std::clamp(dir.y, -1.0f, 1.0f)));
    const Quat frame = EulerToQuat(Vec3(pitch, yaw, 0));
    const Vec2 off = motion.appliedOffset();
    Vec3 target = p + frame * Vec3(off.x, off.y, 0);
    Quat targetRot = frame * EulerToQuat(motion.appliedRotationOffset());

    const Vec3 cur = self.position();
    position = Vec3(motion.applyPositionX ? target.x : cur.x, motion.applyPositionY ? target.y : cur.y,
                    motion.applyPositionZ ? target.z : cur.z);
    // With all three axes taken the quaternion is used as it is, avoiding the trip through Euler
    // angles that mixing axes needs.
    if (motion.applyRotationX && motion.applyRotationY && motion.applyRotationZ) {
        rotation = targetRot;
        return;
    }
    const Vec3 ce = QuatToEuler(self.rotation());
    const Vec3 te = QuatToEuler(targetRot);
    rotation = EulerToQuat(Vec3(motion.applyRotationX ? te.x : ce.x, motion.applyRotationY ? te.y : ce.y,
                                motion.applyRotationZ ? te.z : ce.z));
}

void SplineFollower::Place() {
    Vec3 p;
    Quat q;
    Evaluate(p, q);
    if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>()) {
        rb->MovePosition(p);
        rb->MoveRotation(q);
        if (alignVelocity && !rb->isKinematic()) {
            const Vec3 v = rb->velocity();
            const float ground = glm::length(Vec2(v.x, v.z));
            Vec3 f = q * Vec3(0, 0, 1);
            f.y = 0;
            if (ground > 1e-4f && glm::length(f) > 1e-4f) {
                f = glm::normalize(f);
                // Forward or backward, whichever way the body was going.
                const float sign = glm::dot(Vec2(v.x, v.z), Vec2(f.x, f.z)) < 0 ? -1.0f : 1.0f;
                // Ground speed and vertical speed are kept: (3, y, 4) with heading +x has ground
                // speed 5 and becomes (5, y, 0).
                rb->SetVelocity(Vec3(f.x * ground * sign, v.y, f.z * ground * sign));
            }
        }
    } else {
        transform().SetPositionAndRotation(p, q);
    }
}

void SplineFollower::Start() {
    // Only the progress is set; the object is put on the curve by the first FixedUpdate, after one
    // step of travel.
    if (Spline* s = spline.get(); s && startFromPosition) percent_ = s->Project(transform().position());
}

void SplineFollower::FixedUpdate() {
    Spline* s = spline.get();
    if (!s) return;
    percent_ = s->Travel(percent_, static_cast<double>(followSpeed) * Time::fixedDeltaTime());
    Place();
}

}  // namespace st
