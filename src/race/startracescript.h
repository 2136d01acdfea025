#pragma once
#include "platform/core/Component.h"

namespace st {

// A start volume kept from an earlier race layout: it notices the player's car and does
// nothing with it.
class startracescript : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
