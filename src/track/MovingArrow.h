#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace st {

// Scrolls the arrow texture of its renderer's shared material every physics step to
// (t x scrollSpeedX, t x scrollSpeedY): every strip sharing the material moves together.
class MovingArrow : public Component {
public:
    float scrollSpeedX = -3;
    float scrollSpeedY = -3;
    float offsetX = 0;
    float offsetY = 0;
    MaterialPtr arrowScrollMaterial;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace st
