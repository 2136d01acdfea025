#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

class TrackPath;

// The road's centre line as the track builder laid it, on the level root: where the road
// runs, how wide it is, how fast to take each stretch, and where the jumps and loops are that
// need a speed to get over or round. The bot drives by it; the race opponent's path and the
// traffic cars can read it too.
class TrackCentreLine : public Component {
public:
    struct Sample {
        float s = 0;
        Vec3 position{0};
        Vec3 forward{0, 0, 1};
        Vec3 up{0, 1, 0};
        float width = 12;
        float speed = 0;  // km/h to drive here at most (curves, planks, water ...)
        bool gap = false; // no road under this point
    };
    // A stretch that needs speed: a gap to jump (take-off pitch, length, how much higher the far
    // side is) or a loop to get round (its radius).
    struct Rush {
        bool loop = false;
        float s0 = 0, s1 = 0;   // from take-off (loop entry) to the far lip (loop exit)
        float pitch = 0;        // radians at take-off
        float length = 0;       // metres across the gap
        float rise = 0;         // metres the far side is higher
        float landing = 20;     // metres of landing beyond the far lip
        float radius = 0;       // loops
        float minSpeed(float gravity) const;  // km/h needed to make it
        float maxSpeed(float gravity) const;  // km/h above which a jump overshoots its landing
    };

    std::vector<Sample> samples;
    std::vector<Rush> rushes;
    float startS = 0;
    float finishS = 0;
    float cruise = 110;  // km/h on plain road

    void Assign(const TrackPath& path);
    float length() const { return samples.empty() ? 0 : samples.back().s; }
    Sample At(float s) const;
    // The nearest centre-line distance to a point; searches around `hint` first (pass <0 for
    // the whole line).
    float Nearest(const Vec3& p, float hint = -1) const;

    bool wantsFrameCalls() const override { return false; }

private:
    void Route(const TrackPath& path);  // the layout's route points move the line off the centre
};

}  // namespace st
