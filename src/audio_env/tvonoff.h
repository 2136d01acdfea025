#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The television prop: plays its video on devices with 3000 MB of memory or more, shows the
// still image on smaller ones.
class tvonoff : public Component {
public:
    static constexpr int kVideoMemoryMb = 3000;

    Ref<GameObject> videotv;
    Ref<GameObject> imagetv;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
