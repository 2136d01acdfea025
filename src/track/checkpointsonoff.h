#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// One gate of a chain of gates. Driving in turns its lights from red to green; driving out
// shows the next gate of the chain and hides this one 2 s later, so only the gate just passed
// and the next one are visible.
class checkpointsonoff : public Component {
public:
    int no = 0;  // this gate's index in `checkpoints`
    Ref<GameObject> red1, red2, green1, green2;
    std::vector<Ref<GameObject>> checkpoints;  // every gate of the chain, in driving order

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void offthecollectedone();
    bool wantsFrameCalls() const override { return false; }

    static constexpr float kHideDelay = 2;

private:
    bool reported_ = false;
};

}  // namespace st
