#pragma once
#include "platform/core/Transform.h"

namespace st {

class TrackCentreLine;

// A road that ends where it runs out onto open ground it left from earlier (the free world's
// stunt run comes back round onto the ground it starts from): there the bot does not stop at
// the road's end but drives on over the ground, heads back for the car's start and picks the
// line up there for another round.
class RoundTrip {
public:
    // The centre-line distance to drive by now: `s` on the road, the car's start while the car
    // is on its way back over the ground to it.
    float Follow(const TrackCentreLine& line, const Vec3& carPosition, float s);
    // Whether the road comes back round (so the bot need not stop before its end).
    bool comesRound() const { return rejoin_ >= 0; }
    // On the way back over the ground, off the line.
    bool goingBack() const { return back_; }
    // Times the car has come back round and picked the line up again.
    int rounds() const { return rounds_; }

private:
    void Plan(const TrackCentreLine& line);
    const TrackCentreLine* planned_ = nullptr;
    float rejoin_ = -1;  // where the line is picked up again; <0 the road does not come round
    bool back_ = false;
    int rounds_ = 0;
};

}  // namespace st
