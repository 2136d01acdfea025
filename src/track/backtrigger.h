#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

class TrafficController;

// A speed trigger for a traffic car: on its first frame it sets the car's speed to 15; the
// player's car driving in brings out `fronttrigger` and takes this trigger away.
class backtrigger : public Component {
public:
    Ref<TrafficController> ai;
    Ref<GameObject> fronttrigger;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
