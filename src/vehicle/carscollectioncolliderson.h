#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A coin bundle worth ten (a trigger on this object). When the player's car drives in, the
// scene's objects are swapped (the first three of `collideron` on, `collideroff` and
// `checointsoff` off), the +10 HUD animation shows for a second and ten coins are counted.
// The bundle does not switch itself off; the scene does that through the objects it names.
class carscollectioncolliderson : public Component {
public:
    std::vector<Ref<GameObject>> collideron;
    Ref<GameObject> collideroff;
    Ref<GameObject> checointsoff;
    Ref<GameObject> tenpointsaddanimaion;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;
    bool wantsFrameCalls() const override { return false; }
    void plustenanimayionoff();

    static constexpr int kCoins = 10;
    static constexpr size_t kSwitchedOn = 3;
    static constexpr float kAnimationSeconds = 1;

private:
    // The car's colliders report one by one; the bundle is taken when the first is inside.
    int playerInside_ = 0;
};

}  // namespace st
