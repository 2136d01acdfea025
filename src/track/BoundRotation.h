#pragma once
#include "platform/core/Component.h"

namespace st {

// With `z`, keeps its object level: every frame the world roll is set to 0, pitch and heading kept.
class BoundRotation : public Component {
public:
    bool z = false;

    void Update() override;
};

}  // namespace st
