#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "race/GameManager.h"

namespace st {

// The finish line of a spline-race level: the player's car crossing it completes the level
// once, brings the car to a stop and shows the result panel (next level, restart).
class SplineRaceFinish : public Component {
public:
    Ref<GameManager> manager;
    Ref<GameObject> ResultPanel;

    bool finished() const { return finished_; }
    void OnTriggerEnter(Collider& other) override;
    bool wantsFrameCalls() const override { return false; }

private:
    bool finished_ = false;
};

}  // namespace st
