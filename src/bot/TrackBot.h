#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "bot/RoundTrip.h"

#include <vector>

namespace st {

class ThorsHammer;
class TrackCentreLine;
class VehicleController;

// A driver that follows the active level's centre line: it steers for a point ahead on the
// line, holds each stretch's speed (braking early enough for the bends ahead), takes the speed
// a jump or a loop needs (with nitro when the road alone does not give it), and finds its
// place on the line again after a respawn. It drives the player's car through the same inputs
// the game writes, so the level runs exactly as for a player.
class TrackBot : public Component {
public:
    bool drive = false;  // scene setting; `--bot` switches every bot on
    static bool& forced();

    float brakeDecel = 6;  // m/s² the bot plans its braking with
    float pace = 1;        // share of its target speed it drives at (a weaker driver below 1)
    bool timesHazards = true;  // waits for a hammer gate's head to be out of its way

    // What it has seen (for tests and the CI table).
    float s = -1;            // where on the centre line the car is
    int respawns = 0;        // times it was put back on the road
    float progress = 0;      // furthest s reached
    bool reachedFinish = false;
    int rounds = 0;          // times it drove a road that comes back round (the free world's) round

    void FixedUpdate() override;
    void Update() override;

    TrackCentreLine* line() const;
    bool active() const;
    // The bot of the running scene that drives, or null.
    static TrackBot* instanceDriving();

private:
    void Steer(VehicleController& car, const TrackCentreLine& line);
    float TargetSpeed(const TrackCentreLine& line, float speedKmh, bool& nitro) const;
    // The speed that keeps the car out of a hammer head's way (`target` when nothing is).
    float HammerSpeed(const TrackCentreLine& line, const VehicleController& car, float target);
    struct Gate {
        Ref<ThorsHammer> hammer;
        float s = 0;     // where on the line its head swings
        Vec3 rest{0};    // the head at rest (local x 0): metres right of the line, up from it
        Vec3 swing{0};   // how far right and up one unit of the head's local x moves it
        Vec3 half{0};    // half the head's box, across the road and up
    };
    std::vector<Gate> gates_;
    const TrackCentreLine* gatesOf_ = nullptr;
    bool waiting_ = false;  // holding back for a gate
    float stuck_ = 0;
    float reversing_ = 0;
    Vec3 lastPos_{0};
    bool havePos_ = false;
    bool riding_ = false;  // the car is carried (kinematic), not driven
    RoundTrip round_;      // a road that comes back round onto the ground it left
};

}  // namespace st
