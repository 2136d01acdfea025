#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// Flying traffic on a loop: `Object` flies straight through the waypoints' positions (taken on
// the first frame) in `Duration` seconds a lap at an even pace, turning over 2 s to face each
// next waypoint as it passes one, and starts the next lap from where the last one ended.
class TrafficAIRealisticAir : public Component {
public:
    static constexpr float kTurnSeconds = 2;

    std::vector<Ref<Transform>> wayPoints;
    float Duration = 10;
    Ref<Transform> Object;
    std::vector<Vec3> wayPointsPositions;

    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    int laps() const { return laps_; }
    void setLaps(int) {}

private:
    void StartLap();
    void FaceWaypoint(int i);
    int laps_ = 0;
};

}  // namespace st
