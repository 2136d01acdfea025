/*
 * Turns a built road into a line of samples ordered by distance, plus a list of the jumps and
 * loops that need a certain speed. Assign does the filling: it copies the path's frames, lets
 * Route shift them sideways through the layout's route points, then works out the rushes from the
 * unshifted path. At and Nearest are the lookups, one from distance to a blended sample, the other
 * from a point back to distance. Both search by `s`, so samples must stay in ascending order, and
 * both cope with an empty line.
 */
#include "track/TrackCentreLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/data/TypeRegistry.h"
#include "track/TrackPath.h"

namespace st {

ST_COMPONENT(TrackCentreLine) {
    t.Field("startS", &TrackCentreLine::startS);
    t.Field("finishS", &TrackCentreLine::finishS);
}

namespace {
constexpr float kKmh = 3.6f;
constexpr float kGrip = 0.75f;  // sideways grip the speed of a bend is worked out for
constexpr float kG = 9.81f;

float pieceSpeed(const TrackLayout& l, const TrackPiece& p) {
    const float cruise = l.cruiseSpeed > 0 ? l.cruiseSpeed : 110;
    if (p.speed > 0) return p.speed;
    switch (p.kind) {
        case PieceKind::Curve:
        case PieceKind::Bank: {
            const float b = glm::radians(std::fabs(p.bank));
            const float k = (std::sin(b) + kGrip * std::cos(b)) / std::max(0.2f, std::cos(b) - kGrip * std::sin(b));
            return std::min(cruise, std::sqrt(k * kG * p.radius) * kKmh);
        }
        case PieceKind::Planks: return std::min(cruise, 45.0f);
        case PieceKind::Water: case PieceKind::Moving: case PieceKind::Tilting: return std::min(cruise, 60.0f);
        case PieceKind::HalfPipe: case PieceKind::Tube: return std::min(cruise, 90.0f);
        default: return cruise;
    }
}
}  // namespace

float TrackCentreLine::Rush::minSpeed(float g) const {
    g = std::max(0.5f, std::fabs(g));
    // √(5gr) is the entry speed that just holds a car to the top of a frictionless loop; 1.4 is
    // margin on top. Radius 8 at 9.81 gives about 100 km/h.
    if (loop) return std::sqrt(5 * g * radius) * kKmh * 1.4f;
    // Flight over the far lip plus a car's length: y(x) = x tan(p) - g x^2 / (2 v^2 cos^2(p)).
    const float x = length + 4;
    const float c = std::cos(pitch);
    const float den = 2 * c * c * (x * std::tan(pitch) - rise);
    // The take-off line points no higher than the far side, so no speed gets across; 1e4 stands
    // for out of reach.
    if (den <= 0) return 1e4f;
    return std::sqrt(g * x * x / den) * kKmh;
}

float TrackCentreLine::Rush::maxSpeed(float g) const {
    if (loop) return 1e4f;
    g = std::max(0.5f, std::fabs(g));
    // Aims at 80% of the landing. A level 20 m gap taken at 0.2 rad with 20 m of landing allows
    // about 108 km/h, against a minimum of about 89.
    const float x = length + landing * 0.8f;
    const float c = std::cos(pitch);
    const float den = 2 * c * c * (x * std::tan(pitch) - rise);
    if (den <= 0) return 1e4f;
    return std::sqrt(g * x * x / den) * kKmh;
}

void TrackCentreLine::Assign(const TrackPath& path) {
    const TrackLayout& l = path.layout();
    samples.clear();
    rushes.clear();
    for (const TrackFrame& f : path.frames()) {
        Sample s;
        s.s = f.s;
        s.position = f.position;
        s.forward = f.forward;
        s.up = f.up;
        s.width = f.width;
        s.speed = f.piece >= 0 ? pieceSpeed(l, l.pieces[f.piece]) : pieceSpeed(l, TrackPiece{});
        s.gap = f.piece >= 0 && l.pieces[f.piece].kind == PieceKind::Gap;
        samples.push_back(s);
    }
    // Needs the samples filled; the rushes below read the path itself, so the shift does not
    // affect them.
    Route(path);
    for (size_t i = 0; i < l.pieces.size(); ++i) {
        const TrackPiece& p = l.pieces[i];
        const PieceSpan& sp = path.span(static_cast<int>(i));
        if (p.kind == PieceKind::Gap) {
            Rush r;
            r.s0 = sp.s0;
            r.s1 = sp.s1;
            const TrackFrame& lip = path.frames()[sp.first];
            // The clamp keeps rounding just past 1 from making asin return NaN.
            r.pitch = std::asin(std::clamp(lip.forward.y, -1.0f, 1.0f));
            r.length = sp.s1 - sp.s0;
            r.rise = p.rise;
            // A gap that ends the layout keeps the default landing length.
            if (i + 1 < l.pieces.size()) r.landing = l.pieces[i + 1].length;
            rushes.push_back(r);
        } else if (p.kind == PieceKind::Loop) {
            Rush r;
            r.loop = true;
            r.s0 = sp.s0;
            r.s1 = sp.s1;
            r.radius = p.radius;
            rushes.push_back(r);
        }
    }
    cruise = l.cruiseSpeed > 0 ? l.cruiseSpeed : 110;
    startS = path.startS();
    finishS = path.finishS();
}

void TrackCentreLine::Route(const TrackPath& path) {
    // The layout's route points, in order along the road: off the centre between the first
    // and the last, straight from one to the next; on the centre elsewhere.
    std::vector<std::pair<float, float>> pts;
    // Route points count from the start line, samples from the road's beginning.
    for (const TrackItem& it : path.layout().items)
        if (it.kind == ItemKind::Route) pts.emplace_back(path.startS() + it.s, it.lateral);
    if (pts.empty()) return;
    std::stable_sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Points at 100 m (0) and 120 m (4) give 1 m at 105 m. Of several points at one distance, the
    // last in layout order counts from there on.
    auto offset = [&](float s) {
        if (s < pts.front().first || s > pts.back().first) return 0.0f;
        auto hi = std::upper_bound(pts.begin(), pts.end(), s, [](float v, const auto& p) { return v < p.first; });
        if (hi == pts.end()) return pts.back().second;
        auto lo = hi - 1;
        const float t = hi->first > lo->first ? (s - lo->first) / (hi->first - lo->first) : 1;
        return lo->second + (hi->second - lo->second) * t;
    };
    // Only positions move; `s` stays the distance along the road's centre, so lookups still agree
    // with startS and finishS.
    for (Sample& a : samples) a.position += glm::normalize(glm::cross(a.up, a.forward)) * offset(a.s);
    // Headed along the shifted line where it leaves the centre.
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = samples[i].s;
        if (s < pts.front().first - 1 || s > pts.back().first + 1) continue;
        // Runs after every position has moved, since it takes the direction from the previous
        // sample to the next; at either end the sample itself stands in for the missing neighbour.
        const Vec3 d = samples[std::min(i + 1, samples.size() - 1)].position - samples[i > 0 ? i - 1 : 0].position;
        if (glm::length(d) > 1e-3f) samples[i].forward = glm::normalize(d);
    }
}

// Distances off either end are clamped. Speed and gap are not blended: they hold from one sample
// until the next.
TrackCentreLine::Sample TrackCentreLine::At(float s) const {
    if (samples.empty()) return {};
    s = std::clamp(s, 0.0f, length());
    auto it = std::upper_bound(samples.begin(), samples.end(), s, [](float v, const Sample& x) { return v < x.s; });
    size_t i = it == samples.begin() ? 0 : static_cast<size_t>(it - samples.begin()) - 1;
    if (i + 1 >= samples.size()) return samples.back();
    const Sample& a = samples[i];
    const Sample& b = samples[i + 1];
    const float t = b.s > a.s ? (s - a.s) / (b.s - a.s) : 0;
    Sample out = a;
    out.s = s;
    out.position = glm::mix(a.position, b.position, t);
    out.forward = glm::normalize(glm::mix(a.forward, b.forward, t));
    out.up = glm::normalize(glm::mix(a.up, b.up, t));
    out.width = a.width + (b.width - a.width) * t;
    return out;
}

float TrackCentreLine::Nearest(const Vec3& p, float hint) const {
    if (samples.empty()) return 0;
    size_t lo = 0, hi = samples.size() - 1;
    // The window keeps the answer on the car's own stretch where another part of the road passes
    // close by; a hint of 100 searches about 85 to 140 m.
    if (hint >= 0) {
        // Around where the car was: a little back, further ahead.
        auto first = std::lower_bound(samples.begin(), samples.end(), hint - 15,
                                      [](const Sample& x, float v) { return x.s < v; });
        auto last = std::lower_bound(samples.begin(), samples.end(), hint + 40,
                                     [](const Sample& x, float v) { return x.s < v; });
        lo = static_cast<size_t>(first - samples.begin());
        hi = std::min(samples.size() - 1, static_cast<size_t>(last - samples.begin()));
    }
    size_t best = lo;
    float bestD = 1e30f;
    for (size_t i = lo; i <= hi; ++i) {
        const float d = glm::dot(samples[i].position - p, samples[i].position - p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    // Between the nearest sample and its neighbours, along the line.
    const Sample& a = samples[best];
    float s = a.s + glm::dot(p - a.position, a.forward);
    // Limits the projection to one sample spacing either way, so a point far off the line cannot
    // throw the result along it; the last sample has no next one and uses 1 m.
    const float step = best + 1 < samples.size() ? samples[best + 1].s - a.s : 1;
    s = std::clamp(s, a.s - step, a.s + step);
    return std::clamp(s, 0.0f, length());
}

}  // namespace st
