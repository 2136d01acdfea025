#pragma once
#include "platform/core/Component.h"

namespace st {

// A spinner: about 60 degrees a second about its own right axis (the angles r x 60 x frame time
// applied in world axes, r its right direction).
class BasicRotate : public Component {
public:
    void Update() override;
};

}  // namespace st
