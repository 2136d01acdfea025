#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// Hides the two canvases the race scene does not open with.
class findingopponentscript : public Component {
public:
    Ref<GameObject> canvas1, canvas2;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
