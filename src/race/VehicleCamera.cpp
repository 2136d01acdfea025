/*
 * Turns a camera towards its target's heading and then derives the position from that smoothed
 * rotation, so only the angles lag and the look point stays on the camera's own z axis.
 * FixedUpdate drives this each step through SmoothDampAngle, whose velocities live in the x, y and
 * zVelocity fields between steps and must not be shared between axes. RestCar is separate: it is
 * called from outside and acts on the car's rigidbody.
 */
#include "race/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Physics.h"

namespace st {

ST_COMPONENT(VehicleCamera) {
    t.Field("target", &VehicleCamera::target);
    t.Field("smoothX", &VehicleCamera::smoothX);
    t.Field("smoothY", &VehicleCamera::smoothY);
    t.Field("smoothZ", &VehicleCamera::smoothZ);
    t.Field("distance", &VehicleCamera::distance);
    t.Field("height", &VehicleCamera::height);
    t.Field("Angle", &VehicleCamera::Angle);
    t.Field("lineOfSightMask", &VehicleCamera::lineOfSightMask);
    t.Field("yVelocity", &VehicleCamera::yVelocity);
    t.Field("xVelocity", &VehicleCamera::xVelocity);
    t.Field("zVelocity", &VehicleCamera::zVelocity);
    t.Field("restTime", &VehicleCamera::restTime);
    t.Field("ZAngle", &VehicleCamera::ZAngle);
    t.Method("RestCar", &VehicleCamera::RestCar);
    // After the cars have moved in the step.
    t.Order(150);
}

namespace {
// Signed shortest turn in degrees, within -180..180. From 350 to 10 the difference is -340, which
// becomes +20.
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

// The caller keeps velocity between calls, one variable per angle. From rest, 10 degrees short of
// the target, with smoothTime 0.3 and dt 0.02, the angle moves about 0.08 degrees and velocity
// becomes about 7.8.
float VehicleCamera::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // Unwrapped so that plain subtraction follows the short way round: 350 towards 10 becomes 350
    // towards 370.
    target = current + DeltaAngle(current, target);
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) closely for small steps: x = 0.133 gives 0.875.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        // Here out equals target, so the velocity becomes 0 and the next call starts from rest.
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

void VehicleCamera::Start() {
    if (GameObject* t = target.get()) {
        carScript = t->GetComponent<CarController>();
        myRigidbody = t->GetComponent<Rigidbody>();
    }
}

// Returns how far from point the camera may sit: the hit distance if the ray strikes something
// within distance, otherwise the full distance. A mask of 0 turns the check off.
float VehicleCamera::AdjustLineOfSight(const Vec3& point, const Vec3& direction) const {
    RaycastHit hit;
    if (lineOfSightMask != 0 && Physics::Raycast(point, direction, hit, distance, lineOfSightMask)) return hit.distance;
    return distance;
}

void VehicleCamera::FixedUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    carScript = t->GetComponent<CarController>();
    const float dt = Time::deltaTime();
    Transform& self = transform();
    const Vec3 cam = self.eulerAngles();
    const Vec3 car = t->transform().eulerAngles();
    const float pitch = SmoothDampAngle(cam.x, car.x + Angle, xVelocity, smoothX, dt);
    const float yaw = SmoothDampAngle(cam.y, car.y, yVelocity, smoothY, dt);
    ZAngle = SmoothDampAngle(cam.z, car.z, zVelocity, smoothZ, dt);
    const Quat rotation = EulerToQuat(Vec3(pitch, yaw, ZAngle));
    self.SetRotation(rotation);
    // One unit backwards in the camera's own frame, so the distance below scales it directly.
    const Vec3 d = rotation * Vec3(0, 0, -1);
    const Vec3 p = t->transform().position() + Vec3(0, height, 0);
    self.SetPosition(p + d * AdjustLineOfSight(p, d));
}

void VehicleCamera::RestCar() {
    // restTime is the latch: it is set to 2 below and not counted down here, so later calls return
    // at once.
    if (restTime != 0) return;
    Rigidbody* rb = myRigidbody.get();
    if (!rb) {
        if (GameObject* t = target.get()) rb = t->GetComponent<Rigidbody>();
    }
    if (rb) {
        rb->AddForce(Vec3(0, 1, 0) * kResetForce);
        // Keeps the camera's yaw and drops pitch and roll, which puts the car upright facing the
        // way the camera looks.
        rb->transform().SetRotation(EulerToQuat(Vec3(0, transform().eulerAngles().y, 0)));
    }
    restTime = 2;
}

}  // namespace st
