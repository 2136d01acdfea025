#pragma once
#include "platform/core/Component.h"

namespace st {

// Sits on the login reward's claim animation, whose last frame calls ClaimDone to close the panel.
class ClaimSessionReward : public Component {
public:
    static Ref<ClaimSessionReward> instance;

    void Awake() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void ClaimDone();
};

}  // namespace st
