/*
 * Follows a target from behind, easing heading, height, offset and field of view separately.
 * LateUpdate builds the wanted pose, eases the stored state toward it, pulls the camera in front
 * of obstacles, adds the shake, then aims and writes to the Camera on the same object. Obstacle
 * and shake shifts touch only this frame's position, so they do not feed back into the eased
 * offset. A pending snap skips most of the easing for one update, and waits if there is no target
 * yet.
 */
#include "platform/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace st {
namespace {
constexpr float kDeg = 3.14159265f / 180.0f;

// Share of the way to close this frame for an easing rate (1/s); frame-rate independent.
float ease(float rate, float dt) {
    // A zero, negative or non-finite rate means no easing: the value jumps to its goal.
    if (!(rate > 0) || !std::isfinite(rate)) return 1.0f;
    // At rate 10, one step of 0.1 s closes 63% of the gap, and two steps of 0.05 s close the same
    // 63%.
    return 1.0f - std::exp(-rate * dt);
}

// Keeps bad settings out of the eased state, where a NaN would stay from frame to frame.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Shortest signed difference b - a in degrees.
float angleDelta(float a, float b) {
    // From 350 to 10 the raw difference is -340, which becomes +20, so the view turns the short
    // way.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void ChaseCamera::Shake(float strength) {
    if (!std::isfinite(strength) || strength <= 0) return;
    // Jolts add up but stop at full shake.
    shake_ = std::min(1.0f, shake_ + strength);
}

float ChaseCamera::WantedFov() const {
    const VehicleController* car = playerCar.get();
    if (!car) car = VehicleRegistry::activePlayerVehicle();
    const float speed = car ? std::max(0.0f, finiteOr(car->currentSpeed, 0)) : 0.0f;
    const float lo = std::clamp(finiteOr(minimumFOV, 60), 1.0f, 179.0f);
    // The lower bound is the minimum, so a maximum set below it gives a constant view.
    const float hi = std::clamp(finiteOr(maximumFOV, lo), lo, 179.0f);
    const float full = finiteOr(speedForMaximumFOV, 0);
    // With 42 to 70 degrees and full speed at 220, a speed of 110 gives 56. A full speed of 0 or
    // less gives the widest view at once.
    const float t = full > 0 ? std::clamp(speed / full, 0.0f, 1.0f) : 1.0f;
    return lo + (hi - lo) * t;
}

// Runs only when the target changes, so a collider resized later keeps its old measurements here.
// A box centred at 0.5 with height 1 has its top at 1.0.
void ChaseCamera::MeasureBody(const Transform& t) {
    hasBody_ = false;
    if (const BoxCollider* box = t.gameObject().GetComponent<BoxCollider>()) {
        hasBody_ = true;
        bodyTop_ = box->center().y + std::fabs(box->size().y) * 0.5f;
        bodyMiddle_ = box->center().y;
    }
}

void ChaseCamera::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    // A new target also snaps, so the camera does not glide across from the old one.
    if (!(lastTarget_ == t)) {
        lastTarget_ = t;
        snap_ = true;
        MeasureBody(*t);
    }
    const float dt = Time::deltaTime();
    const Vec3 pos = t->position();

    // The heading to sit behind: the car's nose on the ground plane (kept while it points
    // straight up or down).
    const Vec3 fwd = t->forward();
    const float flat = std::sqrt(fwd.x * fwd.x + fwd.z * fwd.z);
    // Near vertical the ground-plane part of the nose is too short to give a steady heading, so
    // the last one is kept.
    const float carYaw = flat > 0.2f ? std::atan2(fwd.x, fwd.z) / kDeg : yaw_;

    const float dist = std::max(0.0f, finiteOr(distance, 5.9f));
    const float pitch = std::clamp(finiteOr(verticalOrbitAngle, 0), -89.0f, 89.0f);
    const bool framed = aboveRoof && hasBody_;
    const float up = finiteOr(height, 0) + (framed ? bodyTop_ : 0.0f);
    const float look = framed ? bodyMiddle_ : finiteOr(lookAtHeight, 0);

    // The nitro kick opens quickly and closes at the usual pace.
    const float kick = boosting_ ? std::clamp(finiteOr(boostFovKick, 0), 0.0f, 60.0f) : 0.0f;
    // The kick is eased apart from fieldOfView, and a snap does not skip it.
    boostFov_ += (kick - boostFov_) * ease(kick > boostFov_ ? 8.0f : finiteOr(fovSpeed, 3), dt);
    if (snap_) {
        yaw_ = carYaw;
        focusHeight_ = pos.y;
        fieldOfView = WantedFov();
    } else {
        yaw_ += angleDelta(yaw_, carYaw) * ease(turnSpeed, dt);
        focusHeight_ += (pos.y - focusHeight_) * ease(heightDamping, dt);
        fieldOfView += (WantedFov() - fieldOfView) * ease(fovSpeed, dt);
    }
    // Wrapping is harmless to the easing because angleDelta compares headings modulo a full turn.
    yaw_ = std::fmod(yaw_, 360.0f);

    // Pitch applies first, then yaw, so a positive orbit angle lifts the camera whatever the
    // heading.
    const Quat orbit = glm::angleAxis(yaw_ * kDeg, Vec3(0, 1, 0)) * glm::angleAxis(pitch * kDeg, Vec3(1, 0, 0));
    const Vec3 wanted = orbit * Vec3(0, 0, -dist) + Vec3(0, up, 0);
    if (snap_) offset_ = wanted;
    else offset_ += (wanted - offset_) * ease(followSpeed, dt);
    // Cleared only here, since both the heading and the offset above depend on it.
    snap_ = false;

    const Vec3 focus(pos.x, focusHeight_ + look, pos.z);
    // The offset counts height from the target's root while focus already includes the look
    // height, so that is taken off again.
    Vec3 camPos = focus + offset_ - Vec3(0, look, 0);
    // Recorded before obstacles and shake move the camera.
    desiredPosition = camPos;

    if (avoidObstacles) {
        const Vec3 ray = camPos - focus;
        const float len = glm::length(ray);
        RaycastHit hit;
        // Skipped when the camera is almost at the focus, where there is no room to pull in.
        if (len > 0.3f && Physics::Raycast(focus, ray, hit, len, obstacleLayers)) {
            const Rigidbody* own = t->gameObject().GetComponentInParent<Rigidbody>();
            // Stops 0.2 short of the hit: on a ray of length 6 with a hit at 4, the camera sits
            // 3.8 from the focus. The target's own body does not count as an obstacle.
            if (!own || hit.rigidbody != own) camPos = focus + ray * (std::max(0.0f, hit.distance - 0.2f) / len);
        }
    }

    // The shake: a jolt that wobbles (a few incommensurate sines, so it never repeats visibly)
    // and dies away; its square keeps small bumps gentle.
    Vec3 jolt(0);
    float tip = 0;
    if (shake_ > 0) {
        shakeTime_ += dt;
        // Half shake gives only a quarter of the movement.
        const float s = shake_ * shake_, w = shakeTime_ * 31.0f;
        const Quat view = glm::angleAxis(yaw_ * kDeg, Vec3(0, 1, 0));
        // Turned by the yaw so the jolt goes sideways and up or down in the view, not along it.
        jolt = view * Vec3(std::sin(w * 1.13f) + 0.5f * std::sin(w * 2.71f), std::sin(w * 1.57f + 1.0f), 0) *
               (s * std::max(0.0f, finiteOr(shakeDistance, 0)));
        tip = std::sin(w * 0.91f + 2.0f) * s * finiteOr(shakeAngle, 0);
        // Falls at a steady rate: at 2.2 per second, a full shake lasts about 0.45 s.
        shake_ = std::max(0.0f, shake_ - std::max(0.0f, finiteOr(shakeDecay, 2.2f)) * dt);
    } else {
        shakeTime_ = 0;
    }
    camPos += jolt;

    Transform& self = transform();
    self.SetPosition(camPos);
    // With camera and focus at the same point there is no direction to look in, so the old
    // rotation stays.
    if (glm::length(focus - camPos) > 1e-4f) {
        self.LookAt(focus);
        // Tilt up until the car sits at its height on the screen.
        const float at = std::clamp(finiteOr(carScreenHeight, 0), -0.95f, 0.95f);
        if (at != 0) {
            // For a height of -0.5 and a 60 degree view, the tilt is atan(0.5 * tan 30), about 16
            // degrees upward.
            const float tilt = std::atan(-at * std::tan(fieldOfView * 0.5f * kDeg));
            self.SetRotation(self.rotation() * glm::angleAxis(-tilt, Vec3(1, 0, 0)));
        }
        // Rolls about the camera's own forward axis, so it must follow the aim and tilt.
        if (tip != 0) self.SetRotation(self.rotation() * glm::angleAxis(tip * kDeg, Vec3(0, 0, 1)));
    }
    if (Camera* cam = gameObject().GetComponent<Camera>()) {
        // The kick is added only on the way out, leaving fieldOfView as the speed-based value.
        cam->fieldOfView = std::min(fieldOfView + boostFov_, 179.0f);
        cam->shadowFocus = pos;
        cam->shadowFocusRadius = std::max(0.0f, finiteOr(shadowRadius, 0));
    }
}

ST_COMPONENT(ChaseCamera) {
    t.Order(100);  // after everything that moves the car this frame
    t.Field("target", &ChaseCamera::target);
    t.Field("playerCar", &ChaseCamera::playerCar);
    t.Field("distance", &ChaseCamera::distance);
    t.Field("height", &ChaseCamera::height);
    t.Field("verticalOrbitAngle", &ChaseCamera::verticalOrbitAngle);
    t.Field("lookAtHeight", &ChaseCamera::lookAtHeight);
    t.Field("aboveRoof", &ChaseCamera::aboveRoof);
    t.Field("carScreenHeight", &ChaseCamera::carScreenHeight);
    t.Field("minimumFOV", &ChaseCamera::minimumFOV);
    t.Field("maximumFOV", &ChaseCamera::maximumFOV);
    t.Field("speedForMaximumFOV", &ChaseCamera::speedForMaximumFOV);
    t.Field("followSpeed", &ChaseCamera::followSpeed);
    t.Field("turnSpeed", &ChaseCamera::turnSpeed);
    t.Field("heightDamping", &ChaseCamera::heightDamping);
    t.Field("fovSpeed", &ChaseCamera::fovSpeed);
    t.Field("avoidObstacles", &ChaseCamera::avoidObstacles);
    t.Field("obstacleLayers", &ChaseCamera::obstacleLayers);
    t.Field("shadowRadius", &ChaseCamera::shadowRadius);
    t.Field("boostFovKick", &ChaseCamera::boostFovKick);
    t.Field("shakeDistance", &ChaseCamera::shakeDistance);
    t.Field("shakeAngle", &ChaseCamera::shakeAngle);
    t.Field("shakeDecay", &ChaseCamera::shakeDecay);
    // Set through SetBoost, which only flips the flag; the widening itself happens in LateUpdate.
    t.Property("boosting", &ChaseCamera::boosting, &ChaseCamera::SetBoost);
    t.Method("Shake", &ChaseCamera::Shake);
    // A value written here is where the easing carries on from, unless a snap replaces it.
    t.Field("fieldOfView", &ChaseCamera::fieldOfView);
    t.Field("desiredPosition", &ChaseCamera::desiredPosition);
}

}  // namespace st
