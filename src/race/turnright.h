#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A bend to the right for the opponent: half the quarter turn as it enters, half as it leaves.
// Only the race opponent ("aicar") counts; the turn is made in the body's own axes.
class turnright : public Component {
public:
    Ref<GameObject> aicar;  // the opponent body this zone turns

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
