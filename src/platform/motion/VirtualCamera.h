#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/motion/AimComposer.h"
#include "platform/motion/NoiseChannel.h"

namespace st {

// A cinematic camera rig on the camera's object: it follows a target (optional; without one
// the object keeps the pose its parent gives it), aims at a look-at target through its aim
// composer, and shakes through its noise channel. It moves its own transform after every
// other behaviour's update, from the pose authored in the scene (so its own offsets never add
// up from frame to frame).
class VirtualCamera : public Component {
public:
    Ref<GameObject> Follow;
    Ref<GameObject> LookAt;
    Vec3 followOffset{0, 2, -6};  // in the follow target's axes
    float followDamping = 0;      // seconds; 0 follows at once

    NoiseChannel* GetNoise() { return &noise_; }
    AimComposer* GetAim() { return &aim_; }

    void Awake() override;
    void LateUpdate() override;

    // Field-table access to the rig's parts.
    float amplitudeGain() const { return noise_.amplitudeGain; }
    void SetAmplitudeGain(float g) { noise_.amplitudeGain = g; }
    float frequencyGain() const { return noise_.frequencyGain; }
    void SetFrequencyGain(float g) { noise_.frequencyGain = g; }
    Vec3 noisePositionAmplitude() const { return noise_.positionAmplitude; }
    void SetNoisePositionAmplitude(Vec3 a) { noise_.positionAmplitude = a; }
    Vec3 noiseRotationAmplitude() const { return noise_.rotationAmplitude; }
    void SetNoiseRotationAmplitude(Vec3 a) { noise_.rotationAmplitude = a; }
    float noiseFrequency() const { return noise_.frequency; }
    void SetNoiseFrequency(float f) { noise_.frequency = f; }
    Vec3 trackedObjectOffset() const { return aim_.trackedObjectOffset; }
    void SetTrackedObjectOffset(Vec3 o) { aim_.trackedObjectOffset = o; }
    float aimDamping() const { return aim_.damping; }
    void SetAimDamping(float d) { aim_.damping = d; }

private:
    NoiseChannel noise_;
    AimComposer aim_;
    Vec3 baseLocalPosition_{0};
    Quat baseLocalRotation_{1, 0, 0, 0};
    Quat aimed_{1, 0, 0, 0};
    bool hasAimed_ = false;
};

}  // namespace st
