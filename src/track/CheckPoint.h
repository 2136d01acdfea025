#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A checkpoint volume (a box trigger on this object). The first time the player's car passes
// it, its second child becomes the revive point, the HUD banner shows, and an effect and two
// sounds play. It counts once per level run: passing it again later changes nothing.
class CheckPoint : public Component {
public:
    // An inactive object in the scene, copied for each passage (the copy is switched on).
    Ref<GameObject> CheckPointEffect;
    Ref<AudioSource> checkpoint;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }

    // Where the effect appears, from the checkpoint's position.
    static constexpr float kEffectDown = 4, kEffectAhead = 4;
    static constexpr float kEffectLifetime = 10;

private:
    void ShowBanner();
    bool passed_ = false;
};

}  // namespace st
