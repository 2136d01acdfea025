#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The checkpoint tutorial: leaving this volume the first time shows a panel explaining
// checkpoints and freezes the game until the panel's close button is pressed. The button calls
// timescaleoff and disablecolider (and shows the driving controls again).
class checkpointcollider : public Component {
public:
    Ref<GameObject> checkpointui;
    Ref<GameObject> drivingui;

    void OnTriggerExit(Collider& other) override;
    void timescaleoff();
    void disablecolider();
    void valueclear();
    bool wantsFrameCalls() const override { return false; }

    static constexpr float kGuardClearDelay = 5;

private:
    bool reported_ = false;
};

}  // namespace st
