#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The settings screen's ghost toggle: shows ON or OFF as the settings hold it, and a press on
// the shown one flips the setting (saved in the settings file at once).
class GhostSwitch : public Component {
public:
    Ref<GameObject> onSwitch;   // shown while the ghost is on; pressing it switches it off
    Ref<GameObject> offSwitch;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void SetGhost(int on);

private:
    void Show();
};

}  // namespace st
