#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// Stays where `spaceShipPosition` is, every frame.
class MoveWithSpaceShip : public Component {
public:
    Ref<Transform> spaceShipPosition;

    void Update() override;
};

}  // namespace st
