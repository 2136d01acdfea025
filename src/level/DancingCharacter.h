#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Animator.h"

namespace st {

// The finish celebration: a second after it appears the character starts its dance ("In") and
// the fireworks go up, and the crowd cheers a moment later. Real-time waits, so it plays on
// while the game is paused or slowed.
class DancingCharacter : public Component {
public:
    Ref<Animator> character;
    Ref<AudioSource> cheerSound;
    Ref<GameObject> fireworks;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

private:
    Routine Celebrate();
};

}  // namespace st
