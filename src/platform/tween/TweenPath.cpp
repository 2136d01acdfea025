/*
 * Turns a start point and waypoints into a polyline with a running distance at each vertex, then
 * maps a fraction of that distance back to a point, which is what gives constant speed along a
 * curve. The builders fill three arrays: vertices, distances in step with them, and one mark per
 * path point. Evaluate reads them by binary search, so distances and marks must both stay in
 * ascending order.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>

namespace st {
namespace {
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
}  // namespace

void TweenPath::Clear() {
    samples_.clear();
    dist_.clear();
    marks_.clear();
}

void TweenPath::Build(const Vec3& start, const std::vector<Vec3>& waypoints, PathType type, int resolution) {
    Clear();
    samples_.push_back(start);
    marks_.push_back(0);  // distances are filled in by Finish; here they hold vertex indices
    const size_t n = waypoints.size();
    auto point = [&](long i) -> Vec3 {
        if (i <= 0) return start;
        return waypoints[std::min<size_t>(static_cast<size_t>(i) - 1, n - 1)];
    };
    const int pieces = type == PathType::CatmullRom ? std::clamp(resolution, 1, 100) : 1;
    for (size_t s = 0; s < n; ++s) {
        const long i = static_cast<long>(s);
        for (int k = 1; k <= pieces; ++k) {
            if (k == pieces) {
                samples_.push_back(point(i + 1));  // waypoints are hit exactly
            } else {
                // Ends are extended by mirroring so the curve leaves and arrives straight.
                const Vec3 p0 = i == 0 ? 2.0f * point(0) - point(1) : point(i - 1);
                const Vec3 p3 = s + 1 == n ? 2.0f * point(i + 1) - point(i) : point(i + 2);
                samples_.push_back(catmullRom(p0, point(i), point(i + 1), p3, static_cast<float>(k) / pieces));
            }
        }
        // With two waypoints and a Catmull-Rom resolution of 10 there are 21 vertices, and the
        // marks hold 0, 10 and 20 until Finish converts them.
        marks_.push_back(static_cast<float>(samples_.size() - 1));
    }
    dist_.resize(samples_.size());
    dist_[0] = 0;
    for (size_t i = 1; i < samples_.size(); ++i) dist_[i] = dist_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
    if (dist_.back() <= 1e-6f) {
        // Every point in one place: time the path by vertex instead of by distance.
        for (size_t i = 0; i < dist_.size(); ++i) dist_[i] = static_cast<float>(i);
    }
    // Must come after the fallback above, since it replaces each vertex index with that vertex's
    // final distance.
    Finish();
}

void TweenPath::BuildUniform(const std::vector<Vec3>& points) {
    Clear();
    samples_ = points;
    dist_.resize(samples_.size());
    marks_.resize(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) dist_[i] = marks_[i] = static_cast<float>(i);
}

void TweenPath::Finish() {
    // marks_ hold vertex indices until now.
    for (float& m : marks_) m = dist_[static_cast<size_t>(m)];
}

Vec3 TweenPath::Evaluate(float fraction, int* pathPoint) const {
    if (samples_.empty()) {
        if (pathPoint) *pathPoint = 0;
        return Vec3(0);
    }
    const float total = dist_.back();
    const float d = std::clamp(fraction, 0.0f, 1.0f) * total;
    if (pathPoint) {
        // The small margin keeps rounding from reporting a path point late when d lands right on
        // its mark.
        const float eps = total * 1e-6f;
        auto it = std::upper_bound(marks_.begin(), marks_.end(), d + eps);
        *pathPoint = static_cast<int>(it - marks_.begin()) - 1;
    }
    if (samples_.size() == 1 || d >= total) return samples_.back();
    auto it = std::upper_bound(dist_.begin(), dist_.end(), d);
    // Both builders start dist_ at 0 and d is below the total here, so hi is at least 1 and lo
    // cannot underflow. For distances 0, 1, 3 and d = 2, hi is 2, lo is 1 and u is 0.5.
    const size_t hi = std::min<size_t>(static_cast<size_t>(it - dist_.begin()), samples_.size() - 1);
    const size_t lo = hi - 1;
    const float span = dist_[hi] - dist_[lo];
    const float u = span > 0 ? (d - dist_[lo]) / span : 1.0f;
    return samples_[lo] * (1 - u) + samples_[hi] * u;
}

}  // namespace st
