#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace st {

// Scrolls the main texture of the `arrows` material down its v axis every frame, at
// `scrollSpeed` repeats per second of game time.
class MovingOffSetY : public Component {
public:
    float scrollSpeed = 0.5f;
    MaterialPtr arrows;

    void Update() override;
};

}  // namespace st
