#pragma once
#include "platform/core/Component.h"

namespace st {

// A failure volume under the track. The car falling in fails the level once; the saved
// "1sttimefail" guard keeps its other colliders (and overlapping volumes) from failing it
// again until the car has left a failure volume, e.g. after a revive.
class FailureTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
