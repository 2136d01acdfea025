#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// Puts the flags chosen in the menu on the player's car when a gameplay scene starts.
class gameplaycustomizationscript : public Component {
public:
    // The flag at that corner of each gameplay car (car n is entry n - 1).
    std::vector<Ref<GameObject>> AllFrontLeftFlags, AllFrontRightFlags, AllBackLeftFlags, AllBackRightFlags;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
