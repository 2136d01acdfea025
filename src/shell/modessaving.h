#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// Shows the level grid of the mode chosen last: the difficult grid when "levelsmode" is 1 as the
// menu starts, the levels grid when it is 0; any other value leaves both as they are.
class modessaving : public Component {
public:
    Ref<GameObject> normalmodelevels;
    Ref<GameObject> difficultmodelevels;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
