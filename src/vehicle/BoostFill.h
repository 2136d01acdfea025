#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace st {

// Tops the nitro gauge up a fixed step every frame (not per second) while it is at most 0.99.
class BoostFill : public Component {
public:
    float FillInc = 0.001f;
    Ref<Image> boostFillimage;

    void Start() override;
    void Update() override;

    static constexpr float kFillUpTo = 0.99f;
};

}  // namespace st
