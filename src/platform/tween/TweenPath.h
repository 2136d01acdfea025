#pragma once
#include <vector>

#include "platform/core/Transform.h"
#include "platform/tween/TweenTypes.h"

namespace st {

// The geometry of a path tween: a polyline through its points, walked by a fraction 0..1.
// The vectors keep their capacity when a pooled tween is reused.
class TweenPath {
public:
    // Through `start` and then every waypoint, at constant speed along the curve.
    // `resolution` is the number of straight pieces per span of a Catmull-Rom curve.
    void Build(const Vec3& start, const std::vector<Vec3>& waypoints, PathType type, int resolution);
    // Through the points with the same time for every segment (shakes).
    void BuildUniform(const std::vector<Vec3>& points);
    void Clear();

    // The point at `fraction` (clamped to 0..1). `pathPoint` receives the index of the last
    // path point reached: 0 is the start, i is waypoint i - 1.
    Vec3 Evaluate(float fraction, int* pathPoint = nullptr) const;
    float length() const { return dist_.empty() ? 0.0f : dist_.back(); }
    bool empty() const { return samples_.empty(); }

private:
    void Finish();
    std::vector<Vec3> samples_;  // polyline vertices
    std::vector<float> dist_;    // cumulative distance (or time) at each vertex
    std::vector<float> marks_;   // distance at each path point
};

}  // namespace st
