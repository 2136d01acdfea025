#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// Keeps its object aimed at the player's car (the finish cameras use it). The level controller
// switches the scene's one instance on at the clear and off again in some finish sequences.
class LookAt : public Component {
public:
    static Ref<LookAt> instance;

    Ref<Transform> target;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace st
