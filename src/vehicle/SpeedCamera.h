#pragma once
#include "platform/core/Component.h"

namespace st {

// A roadside speed camera (a trigger on this object): the player's car passing switches on
// its first child, the flash and display.
class SpeedCamera : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
