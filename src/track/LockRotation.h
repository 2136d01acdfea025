#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// Keeps the world orientation its object had on wake, whatever its parent does: restored
// after every frame.
class LockRotation : public Component {
public:
    Quat rotation{1, 0, 0, 0};

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace st
