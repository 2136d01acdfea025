#pragma once
#include "platform/core/Transform.h"

namespace st {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are screen pixels with the origin at the bottom left.
struct Touch {
    int fingerId = -1;
    Vec2 position{0};
    Vec2 deltaPosition{0};  // since the last frame
    TouchPhase phase = TouchPhase::Ended;
    int tapCount = 1;
};

}  // namespace st
