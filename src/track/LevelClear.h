#pragma once
#include "platform/core/Component.h"

namespace st {

// The finish volume of a stunt level: the player's car reaching it clears the level once
// (the saved "1sttimecomplete" guard). The race mode has a finish of its own, so there it
// does nothing.
class LevelClear : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
