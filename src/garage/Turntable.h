#pragma once
#include "platform/core/Component.h"

namespace st {

// Turns its object slowly about the vertical axis: the garage's show stand.
class Turntable : public Component {
public:
    float degreesPerSecond = 18;

    void Update() override;
};

}  // namespace st
