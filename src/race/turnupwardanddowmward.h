#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A slope for the opponent: nose up while it is inside, level again after it.
// Only the race opponent ("aicar") counts; the turn is made in the body's own axes.
class turnupwardanddowmward : public Component {
public:
    Ref<GameObject> aicar;  // the opponent body this zone turns

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
