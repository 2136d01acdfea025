#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "track/TrackPath.h"
#include "track/TrackTheme.h"

namespace st {

// One thing put down around the road: where it stands on the ground, which way it faces,
// how large it is.
struct ScatterSpot {
    Vec3 position{0};
    float yaw = 0;    // degrees
    float scale = 1;
    SceneryKind kind = SceneryKind::Rock;
    float s = 0;      // the road point it stands beside, metres along the road
};

// Seeded placement of scenery around a track: the same seed gives the same spots, and none
// comes within the reach of the road's failure volumes (where a car may be driving or
// falling), so decorations never stand in a car's way.
class TrackScatter {
public:
    TrackScatter(const TrackPath& path, float groundY);

    // Metres a spot must keep (horizontally) from the centre line at frame i, plus `radius`.
    static float KeepOff(const TrackFrame& f, float radius);
    // Whether a thing of `radius` at (x, z) keeps off every part of the road.
    bool Clear(float x, float z, float radius) const;
    // `count` spots of the three kinds in turn, mostly within `reach` metres of the road's
    // keep-off line (where a driver sees them), all clear of it.
    std::vector<ScatterSpot> Scatter(uint32_t seed, int count, const SceneryKind (&kinds)[3], float reach) const;
    // A seed from a layout's file name, so every level has its own but the same each run.
    static uint32_t SeedOf(const std::string& file);
    // The footprint a thing of this kind and scale needs.
    static float Radius(SceneryKind kind, float scale);

private:
    const TrackPath& path_;
    float groundY_;
};

// A small deterministic generator (the standard distributions differ between libraries).
class SceneryRandom {
public:
    explicit SceneryRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t Next();
    float Unit();                        // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    uint64_t state_;
};

}  // namespace st
