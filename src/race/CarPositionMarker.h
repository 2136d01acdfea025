#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A position marker of the race course for the car badges: as the player passes it, it arms
// its partner marker, leaves the player's car one badge standing ("1" or "2", by the marker)
// and goes. The badges are one per car, in car order; the player's car picks its own.
// Firstcarpositionscript and secondcarpositionscript are the two kinds.
class CarPositionMarker : public Component {
public:
    Ref<GameObject> collidersecond;  // the partner marker to arm
    std::vector<Ref<GameObject>> allones, alltwos;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }

protected:
    explicit CarPositionMarker(bool showsOne) : showsOne_(showsOne) {}

private:
    bool showsOne_;
};

}  // namespace st
