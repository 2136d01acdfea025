#pragma once
#include "platform/core/Component.h"

namespace st {

// A single coin (a trigger on this object). Anything that drives through it takes it, AI cars
// included: the coin disappears and the level counts one more coin.
class Coin : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }

private:
    // The object goes at the end of the frame; the car's other colliders may still report
    // entering before then.
    bool taken_ = false;
};

}  // namespace st
