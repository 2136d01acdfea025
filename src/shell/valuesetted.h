#pragma once
#include "platform/core/Component.h"

namespace st {

// The main menu's four mode buttons: each records which mode the player is about to pick a
// level in ("levelsmode") and whether it is the free stunt mode ("FreeMode").
class valuesetted : public Component {
public:
    void normalLevelson();
    void difficultLevelson();
    void FreeModeLevelson();
    void MultiplayerModeLevelson();  // leaves "FreeMode" as it was
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
