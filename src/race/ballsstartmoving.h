#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The player's car driving in brings out the three footballs; the trigger then goes.
class ballsstartmoving : public Component {
public:
    std::vector<Ref<GameObject>> footballs;

    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
