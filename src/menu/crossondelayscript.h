#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// Shows a panel's close icon 2 s after the panel first shows.
class crossondelayscript : public Component {
public:
    Ref<GameObject> crossicon;
    void Start() override;
    void crossiconon();
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
