#pragma once
#include "platform/core/Component.h"

namespace st {

// A switch volume: anything entering sets its first child's active state to `ActiveState`.
class SetObject : public Component {
public:
    bool ActiveState = false;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
