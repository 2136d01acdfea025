#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A position marker where the race has the player in front: flashes the "1" for 2 s, arms its
// partner marker and goes until the partner arms it again.
class playerpositiononracefirst : public Component {
public:
    Ref<GameObject> collidersecond;
    Ref<GameObject> oneui, twoui;

    void OnTriggerEnter(Collider& other) override;
    void oneoff();
    bool wantsFrameCalls() const override { return false; }

    static constexpr float kShowSeconds = 2;
};

}  // namespace st
