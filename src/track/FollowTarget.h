#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// Keeps its object at `target` + `offset` after every frame while enabled (the car riding the
// bridge's sphere; off the rest of the time).
class FollowTarget : public Component {
public:
    Ref<Transform> target;
    Vec3 offset{0, 7.5f, 0};

    void LateUpdate() override;
};

}  // namespace st
