#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace st {

class WaypointMover;

// The race's start line: the player's car crossing it sets the opponent off and raises the
// "startrace" flag for 5 s; the line then goes, so it fires once.
class startai : public Component {
public:
    Ref<WaypointMover> aicarscript;

    void OnTriggerEnter(Collider& other) override;
    void valuedeleted();
    bool wantsFrameCalls() const override { return false; }

    static constexpr float kFlagSeconds = 5;
};

}  // namespace st
