#pragma once
#include "platform/core/Component.h"

namespace st {

// Rolls a ball about its own z axis: `speed` quarter turns a second.
class ballonrotation : public Component {
public:
    float speed = 0.7f;

    void Update() override;
};

}  // namespace st
