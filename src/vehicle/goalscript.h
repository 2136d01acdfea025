#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// On a ball the car can push: each time the ball rolls into a goal volume (tagged "goal") the
// goal celebration plays for 4 s, the +5 HUD animation for 1 s, and five coins are counted.
class goalscript : public Component {
public:
    Ref<GameObject> goalanimation;
    Ref<GameObject> fivepointsaddanimaion;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
    void goalanimationoff();
    void plusfiveanimayionoff();

    static constexpr int kCoins = 5;
    static constexpr float kGoalSeconds = 4, kPlusFiveSeconds = 1;
};

}  // namespace st
