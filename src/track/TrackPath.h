#pragma once
#include <vector>

#include "track/TrackLayout.h"

namespace st {

// One point of the road's centre line, on the road top.
struct TrackFrame {
    float s = 0;        // metres from the start of the road (the run-up's back end)
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
    float width = 12;
    int piece = -1;     // index into the layout's pieces; -1 the run-up
    Vec3 right() const { return glm::normalize(glm::cross(up, forward)); }
    float heading() const;  // degrees about y, 0 along +z, 90 along +x
};

// The stretch of centre line one piece covers: frames [first, last].
struct PieceSpan {
    int first = 0, last = 0;
    float s0 = 0, s1 = 0;
};

// The layout's pieces laid end to end: frames about a metre apart (closer in loops and
// curves), each piece's span of them, and where the car starts and finishes.
class TrackPath {
public:
    explicit TrackPath(const TrackLayout& layout);

    const TrackLayout& layout() const { return *layout_; }
    const std::vector<TrackFrame>& frames() const { return frames_; }
    const std::vector<PieceSpan>& spans() const { return spans_; }  // [0] is the run-up
    const PieceSpan& span(int piece) const { return spans_[piece + 1]; }
    float length() const { return frames_.back().s; }
    float startS() const { return layout_->runup; }
    float finishS() const;
    // The frame at s (clamped), interpolated between samples.
    TrackFrame At(float s) const;
    // Frame index at or before s.
    int IndexAt(float s) const;
    // Whether s lies over a gap (no road under it).
    bool InGap(float s) const;
    // The whole track's bounds, frames and road edges.
    void Bounds(Vec3& lo, Vec3& hi) const;

private:
    void Add(float s, Vec3 p, Vec3 f, Vec3 u, float width, int piece);
    const TrackLayout* layout_;
    std::vector<TrackFrame> frames_;
    std::vector<PieceSpan> spans_;
};

}  // namespace st
