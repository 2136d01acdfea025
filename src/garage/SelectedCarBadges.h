#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The garage's "in use" marks: the panel of the car the player drives carries one, so a
// selection shows at once and after a menu reload.
class SelectedCarBadges : public Component {
public:
    std::vector<Ref<GameObject>> badges;  // car n is entry n - 1

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    // Marks car `car` (1-based) only; a number that names no car marks none.
    void Mark(int car);
};

}  // namespace st
