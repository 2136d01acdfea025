#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// Lightning in the interface for three stretches of 25 s: 5-30 s, 65-90 s and 125-150 s.
class thunderonoff : public Component {
public:
    Ref<GameObject> thunderui;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void thunderon();
    void thunderoff();
};

}  // namespace st
