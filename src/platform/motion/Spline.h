#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// A smooth curve (Catmull-Rom) through control points given in the object's local space, open
// or closed. Positions along it are addressed by arc-length progress 0..1, so equal steps of
// progress are equal distances along the curve.
class Spline : public Component {
public:
    static constexpr int kSamplesPerSegment = 24;

    std::vector<Vec3> points;  // local space; at least two for a curve
    bool closed = false;

    // World-space length of the curve.
    float length() const;
    // World position and unit direction of travel at progress t (clamped to 0..1; wraps for a
    // closed curve, where 1 is the start again).
    Vec3 EvaluatePosition(double t) const;
    Vec3 EvaluateDirection(double t) const;
    // Progress of the curve point nearest to a world position.
    double Project(const Vec3& world) const;
    // Progress after travelling `distance` world units from `from` (negative goes back).
    double Travel(double from, double distance) const;

    // Call after changing points or the object's transform in code (scene loading does it).
    void Rebuild() const;
    void Awake() override;
    bool wantsFrameCalls() const override { return false; }

private:
    Vec3 LocalAt(int segment, float u) const;
    void EnsureBuilt() const;
    double Wrap(double t) const;
    // Arc-length table: cumulative world length at every sample.
    mutable std::vector<float> cumulative_;
    mutable std::vector<Vec3> samples_;  // world positions
    mutable uint64_t builtStamp_ = ~0ull;
    mutable size_t builtCount_ = 0;
};

}  // namespace st
