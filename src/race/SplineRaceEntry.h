#pragma once
#include "platform/core/Component.h"

namespace st {

// A menu button's helper that opens the swipe-steered spline race (its own scene, outside the
// menu's mode routing).
class SplineRaceEntry : public Component {
public:
    void Open();
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
