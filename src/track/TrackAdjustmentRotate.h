#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// The volume of a tilting track piece (its parent): when the player's car arrives the piece
// turns to the local angles `newRotation` over `speednewRotation`, overshooting and settling
// with `isEase`. Every arrival turns it again toward the same angles.
class TrackAdjustmentRotate : public Component {
public:
    Vec3 newRotation{0};
    float speednewRotation = 0.25f;
    bool isEase = false;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
