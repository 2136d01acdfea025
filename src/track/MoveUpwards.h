#pragma once
#include "platform/core/Component.h"

namespace st {

// Rises straight up at `speed` units a second of game time, at most 5 units a physics step.
class MoveUpwards : public Component {
public:
    static constexpr float kMaxStep = 5;

    float speed = 0;

    void FixedUpdate() override;
};

}  // namespace st
