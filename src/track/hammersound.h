#pragma once
#include "platform/core/Component.h"

namespace st {

// The zone before a hammer gate: once the player's car has entered it, the hammer's slams are
// heard (until the car reaches the hammer's stophammersound zone).
class hammersound : public Component {
public:
    bool startsound = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace st
