#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A position marker that leaves the player's car a "2" badge standing and arms its partner.
// The badges are one per car, in car order; the player's car picks its own.
class secondcarpositionscript : public Component {
public:
    Ref<GameObject> collidersecond;  // the partner marker to arm
    std::vector<Ref<GameObject>> allones, alltwos;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
