#include "bot/RoundTrip.h"

#include <cmath>

#include "track/TrackCentreLine.h"

namespace st {

namespace {
// The end must lie on a stretch this much road back, so the road's own last metres do not count.
constexpr float kEarlier = 100;
// ... and at least this many times as wide as the road at the end: open ground, not a road
// that meets itself (a circuit ends at its finish and is not driven round again).
constexpr float kWider = 3;
// Back within this many metres of the line at the start, the bot follows it again.
constexpr float kPickUp = 6;
}  // namespace

void RoundTrip::Plan(const TrackCentreLine& l) {
    planned_ = &l;
    rejoin_ = -1;
    back_ = false;
    rounds_ = 0;
    if (l.samples.size() < 2) return;
    const TrackCentreLine::Sample& end = l.samples.back();
    for (const TrackCentreLine::Sample& a : l.samples) {
        if (a.s > l.length() - kEarlier) break;
        if (a.width < end.width * kWider) continue;
        const Vec3 d = end.position - a.position;
        const Vec3 right = glm::normalize(glm::cross(a.up, a.forward));
        // The end on that stretch's road, well inside its edges.
        if (std::fabs(glm::dot(d, a.forward)) < 1.5f && std::fabs(glm::dot(d, a.up)) < 1.5f &&
            std::fabs(glm::dot(d, right)) < a.width / 2 - end.width) {
            rejoin_ = l.startS;
            return;
        }
    }
}

float RoundTrip::Follow(const TrackCentreLine& l, const Vec3& pos, float s) {
    if (planned_ != &l) Plan(l);
    if (rejoin_ < 0) return s;
    if (!back_ && s >= l.length() - 2) back_ = true;  // off the road's end, onto the ground
    if (!back_) return s;
    const float near = l.Nearest(pos, rejoin_);
    if (glm::length(l.At(near).position - pos) < kPickUp) {
        back_ = false;
        ++rounds_;
        return near;
    }
    return rejoin_;
}

}  // namespace st
