/*
 * Works out the camera's pose each frame in three layers: position, then aim, then noise. The
 * order matters, as the aim is measured from the position just set and the noise offset is turned
 * by the finished rotation. Awake records the local pose that LateUpdate restores when there is no
 * follow target, and the smoothed aim is carried from one frame to the next in aimed_.
 */
#include "platform/motion/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(VirtualCamera) {
    t.Field("Follow", &VirtualCamera::Follow);
    t.Field("LookAt", &VirtualCamera::LookAt);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("followDamping", &VirtualCamera::followDamping);
    t.Property("amplitudeGain", &VirtualCamera::amplitudeGain, &VirtualCamera::SetAmplitudeGain);
    t.Property("frequencyGain", &VirtualCamera::frequencyGain, &VirtualCamera::SetFrequencyGain);
    t.Property("noisePositionAmplitude", &VirtualCamera::noisePositionAmplitude,
               &VirtualCamera::SetNoisePositionAmplitude);
    t.Property("noiseRotationAmplitude", &VirtualCamera::noiseRotationAmplitude,
               &VirtualCamera::SetNoiseRotationAmplitude);
    t.Property("noiseFrequency", &VirtualCamera::noiseFrequency, &VirtualCamera::SetNoiseFrequency);
    t.Property("trackedObjectOffset", &VirtualCamera::trackedObjectOffset, &VirtualCamera::SetTrackedObjectOffset);
    t.Property("aimDamping", &VirtualCamera::aimDamping, &VirtualCamera::SetAimDamping);
    // After the behaviours that move the rig's parent.
    t.Order(200);
}

void VirtualCamera::Awake() {
    baseLocalPosition_ = transform().localPosition();
    baseLocalRotation_ = transform().localRotation();
}

void VirtualCamera::LateUpdate() {
    Transform& self = transform();
    const float dt = Time::deltaTime();
    // Gives the fraction of the remaining gap to close this frame; the exponential makes the
    // result independent of frame rate for a still goal. With damping 0.5 and dt 0.5 it is 1 -
    // 1/e, about 0.63; zero or less jumps straight there.
    auto approach = [dt](float damping) { return damping <= 0 ? 1.0f : 1.0f - std::exp(-dt / damping); };

    // Body: behind the follow target, or where the parent carries the authored pose.
    if (GameObject* f = Follow.get()) {
        const Transform& ft = f->transform();
        const Vec3 goal = ft.position() + ft.rotation() * followOffset;
        self.SetPosition(glm::mix(self.position(), goal, approach(followDamping)));
    } else {
        // Restoring the authored pose also drops the previous frame's shake.
        self.SetLocalPosition(baseLocalPosition_);
        self.SetLocalRotation(baseLocalRotation_);
    }
    // Aim: at the look-at target moved by the tracked-object offset.
    Quat aim = self.rotation();
    if (GameObject* l = LookAt.get()) {
        const Transform& lt = l->transform();
        const Vec3 point = lt.position() + lt.rotation() * aim_.trackedObjectOffset;
        const Vec3 d = point - self.position();
        // A target almost at the camera gives no usable direction, so the aim step is skipped.
        if (glm::length(d) > 1e-4f) {
            const Vec3 dir = glm::normalize(d);
            const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
            const float pitch = -glm::degrees(std::asin(std::clamp(dir.y, -1.0f, 1.0f)));
            const Quat goal = EulerToQuat(Vec3(pitch, yaw, 0));
            // Smooths from the last unshaken aim rather than from the transform, so noise does not
            // feed back into it; the first aim snaps to the goal.
            aimed_ = hasAimed_ ? glm::slerp(aimed_, goal, approach(aim_.damping)) : goal;
            hasAimed_ = true;
            aim = aimed_;
        }
    }
    // Noise on top, in the camera's own axes.
    noise_.Advance(dt);
    self.SetRotation(glm::normalize(aim * EulerToQuat(noise_.rotationOffset())));
    self.SetPosition(self.position() + self.rotation() * noise_.positionOffset());
}

}  // namespace st
