/*
 * Turns control points into a table of world-space samples with the running length at each, and
 * answers position, direction and projection queries from that table instead of the curve formula.
 * The queries go through EnsureBuilt, which calls Rebuild when the table is stale, so the tables
 * are mutable caches filled from const methods. Progress is scaled by the total length and looked
 * up in the running lengths, which makes it uniform in distance.
 */
#include "platform/motion/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Spline) {
    t.Field("points", &Spline::points);
    t.Field("closed", &Spline::closed);
}

void Spline::Awake() { Rebuild(); }

// Blends four neighbouring points; u = 0 gives the point at `segment` and u = 1 the next one, so
// consecutive segments join. Needs at least two points, as the open ends read points[1] and
// points[n - 2].
Vec3 Spline::LocalAt(int segment, float u) const {
    const int n = static_cast<int>(points.size());
    auto at = [&](int i) {
        // The second modulo handles negative indices: with n = 4, i = -1 gives -1, then 3.
        if (closed) return points[static_cast<size_t>(((i % n) + n) % n)];
        // Open ends: mirror the neighbour so the curve leaves the end point along its chord.
        if (i < 0) return 2.0f * points[0] - points[1];
        if (i >= n) return 2.0f * points[static_cast<size_t>(n - 1)] - points[static_cast<size_t>(n - 2)];
        return points[static_cast<size_t>(i)];
    };
    const Vec3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

void Spline::Rebuild() const {
    samples_.clear();
    cumulative_.clear();
    builtCount_ = points.size();
    builtStamp_ = transform().changeStamp();
    if (points.size() < 2) return;
    const int segments = static_cast<int>(closed ? points.size() : points.size() - 1);
    const glm::mat4 m = transform().localToWorldMatrix();
    samples_.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < kSamplesPerSegment; ++k)
            samples_.push_back(Vec3(m * Vec4(LocalAt(s, static_cast<float>(k) / kSamplesPerSegment), 1)));
    // The loops leave out u = 1 because the next segment begins there, so the last end point is
    // added here; three open points give 2 * 24 + 1 = 49 samples.
    samples_.push_back(Vec3(m * Vec4(LocalAt(segments - 1, 1.0f), 1)));
    cumulative_.resize(samples_.size());
    cumulative_[0] = 0;
    for (size_t i = 1; i < samples_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::distance(samples_[i - 1], samples_[i]);
}

void Spline::EnsureBuilt() const {
    // Moving a point without changing the count, or flipping `closed`, goes unnoticed here and
    // needs an explicit Rebuild.
    if (builtCount_ != points.size() || builtStamp_ != transform().changeStamp() || samples_.empty()) Rebuild();
}

float Spline::length() const {
    EnsureBuilt();
    return cumulative_.empty() ? 0.0f : cumulative_.back();
}

double Spline::Wrap(double t) const {
    if (!std::isfinite(t)) return 0;
    if (closed) {
        t = std::fmod(t, 1.0);
        if (t < 0) t += 1.0;
        return t;
    }
    return std::clamp(t, 0.0, 1.0);
}

Vec3 Spline::EvaluatePosition(double t) const {
    EnsureBuilt();
    if (samples_.empty()) return points.empty() ? transform().position() : transform().TransformPoint(points[0]);
    const float total = cumulative_.back();
    if (total <= 0) return samples_[0];
    const float d = static_cast<float>(Wrap(t)) * total;
    // Finds the first sample beyond d, the end of the piece holding it: lengths 0, 2, 5 and d = 3
    // give i = 2 and f = 1/3.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    if (it == cumulative_.end()) return samples_.back();
    const size_t i = static_cast<size_t>(it - cumulative_.begin());
    if (i == 0) return samples_[0];
    const float span = cumulative_[i] - cumulative_[i - 1];
    const float f = span > 0 ? (d - cumulative_[i - 1]) / span : 0.0f;
    return glm::mix(samples_[i - 1], samples_[i], f);
}

Vec3 Spline::EvaluateDirection(double t) const {
    EnsureBuilt();
    const float total = length();
    if (total <= 0) return transform().forward();
    // Probes 0.05 world units to each side; the 0.25 cap keeps the two probes on a very short
    // closed curve from meeting at the same point.
    const double eps = std::min(0.25, 0.05 / total);
    double a = t - eps, b = t + eps;
    if (!closed) {
        a = std::clamp(Wrap(t) - eps, 0.0, 1.0);
        b = std::clamp(Wrap(t) + eps, 0.0, 1.0);
    }
    const Vec3 d = EvaluatePosition(b) - EvaluatePosition(a);
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : transform().forward();
}

double Spline::Project(const Vec3& world) const {
    EnsureBuilt();
    if (samples_.size() < 2 || cumulative_.back() <= 0) return 0;
    float best = std::numeric_limits<float>::max();
    double bestT = 0;
    for (size_t i = 1; i < samples_.size(); ++i) {
        const Vec3 a = samples_[i - 1], ab = samples_[i] - a;
        const float l2 = glm::dot(ab, ab);
        const float f = l2 > 0 ? std::clamp(glm::dot(world - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        const float d2 = glm::dot(world - (a + ab * f), world - (a + ab * f));
        if (d2 < best) {
            best = d2;
            bestT = (cumulative_[i - 1] + f * (cumulative_[i] - cumulative_[i - 1])) / cumulative_.back();
        }
    }
    return bestT;
}

double Spline::Travel(double from, double distance) const {
    const float total = length();
    if (total <= 0) return Wrap(from);
    // On a closed curve of length 100, going 20 units on from 0.9 gives 1.1, wrapped to 0.1; an
    // open one stops at 1.
    return Wrap(from + distance / total);
}

}  // namespace st
