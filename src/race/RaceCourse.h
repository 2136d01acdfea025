#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

class TrackCentreLine;
class WaypointMover;

// Lays the race against the opponent onto a race level, from the road's centre line the
// track builder recorded on the level root: the opponent's path in its lane, the start line
// that releases it and the finish line that decides the race, a turn zone at each quarter
// turn and each climb of its path, the position markers (each one a "1" where a player
// driving the road's speeds, pulling away from rest, is ahead of the opponent, a "2" where
// behind, each arming the next: the flashing indicator's every `markerSpacing` metres, the car
// badge's where that order changes, so its first and second markers come in turns), traffic
// cars in the left lane that wait up the road and pull out as the player comes, and the prize.
class RaceCourse : public Component {
public:
    Ref<WaypointMover> opponent;  // the opponent's mover (off until the start line)
    float opponentSpeed = 25;     // m/s along its path, per level
    float opponentLane = 3.5f;    // metres right of the centre line
    float startLine = 12;         // metres past the start
    float markerSpacing = 140;
    Ref<GameObject> oneui, twoui;
    std::vector<Ref<GameObject>> allones, alltwos;  // the car badges, one per car in car order
    // The result panels' race labels, and what goes once the race is decided (the panels' own
    // titles, the position indicator); handed to the finish line.
    std::vector<Ref<GameObject>> resultLabels, resultHides;
    int trafficCars = 0;          // in the left lane, spread along the road
    float prizeAt = -1;           // metres past the start; < 0: no prize on this level
    int prizeCar = 2;
    Ref<GameObject> newcarpannel, carimageyellow, carimageblue, carimagesuv, carimagevintage, gameplayui;

    void Start() override;
    // The prize panel's buttons, handed to this level's prize.
    void selectbtn();
    void crossbtn();
    bool wantsFrameCalls() const override { return false; }
    bool built() const { return built_; }

private:
    nlohmann::json Course(const TrackCentreLine& line);
    bool built_ = false;
};

}  // namespace st
