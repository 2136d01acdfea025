#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

class TrafficController;

// A speed trigger for a traffic car: on its first frame it sets the car's speed to 30; the
// player's car driving in brings out `backtrigger` and takes this trigger away.
class fronttriggerai : public Component {
public:
    Ref<TrafficController> ai;
    Ref<GameObject> backtrigger;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
