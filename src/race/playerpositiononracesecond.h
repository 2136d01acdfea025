#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A position marker where the race has the player behind: flashes the "2" for 2 s, arms its
// partner marker and goes until the partner arms it again.
class playerpositiononracesecond : public Component {
public:
    Ref<GameObject> colliderfirst;
    Ref<GameObject> oneui, twoui;

    void OnTriggerEnter(Collider& other) override;
    void twooff();
    bool wantsFrameCalls() const override { return false; }

    static constexpr float kShowSeconds = 2;
};

}  // namespace st
