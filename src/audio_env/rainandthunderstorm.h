#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A storm that comes late: rain and thunderstorm are off at the start and come on after 20 s.
class rainandthunderstorm : public Component {
public:
    Ref<GameObject> rain;
    Ref<GameObject> thunderstorm;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void Rainon();
};

}  // namespace st
