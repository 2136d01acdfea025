#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A propeller plane: with the engine on (`engenOn`) the still propeller hides and the blurred
// one shows, spinning 1000 degrees a second about its own x axis; with it off, the reverse.
class Plane : public Component {
public:
    static constexpr float kSpinDegreesPerSecond = 1000;

    Ref<GameObject> prop;
    Ref<GameObject> propBlured;
    bool engenOn = false;

    void Update() override;
};

}  // namespace st
