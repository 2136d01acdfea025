#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Prefab.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"

namespace st {

// Tyre smoke, skid trails and the skid sound of one wheel of a spline-race car. Finished
// trails go under one shared holder object, "Skid Trails - Detached", and vanish 10 s later.
class WheelEffects : public Component {
public:
    static constexpr float kTrailLifetime = 10.0f;
    static constexpr int kSmokePerEmit = 2;

    Prefab SkidTrailTemplate;
    static Ref<GameObject> skidTrailsDetachedParent;
    std::vector<Ref<ParticleSystem>> skidParticles;
    Ref<AudioSource> m_AudioSource;
    Ref<GameObject> m_SkidTrail;
    Ref<WheelCollider> m_WheelCollider;
    Ref<Collider> cARbODY;

    bool skidding() const { return skidding_; }
    bool PlayingAudio() const { return playingAudio_; }

    void Start() override;
    void EmitTyreSmoke();
    void EndSkidTrail();
    Routine StartSkidTrail();
    void PlayAudio();
    void StopAudio();

    // Field-table access.
    void setSkidding(bool b) { skidding_ = b; }
    void setPlayingAudio(bool b) { playingAudio_ = b; }

private:
    bool skidding_ = false;
    bool playingAudio_ = false;
};

}  // namespace st
