/*
 * Lays a layout's pieces end to end and samples the road's centre line as a list of frames, each
 * with distance, position, direction, up and width. The constructor does all the building,
 * carrying position, heading and distance from piece to piece, and records which frames and
 * distances each piece covers. The queries then read that list: At blends between the two nearest
 * frames, InGap uses the spans and Bounds goes over the frames. Distances here start at the back
 * of the run-up, so the car's start is at s = runup.
 */
#include "track/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace st {

namespace {
constexpr Vec3 kUp{0, 1, 0};
// Heading 0 looks along +z and 90 along +x, so a growing heading turns right.
Vec3 flatForward(float headingDeg) {
    const float h = glm::radians(headingDeg);
    return Vec3(std::sin(h), 0, std::cos(h));
}
// Rotates v about the unit axis a by angle (radians), right-handed about a in maths terms.
Vec3 rotate(Vec3 v, Vec3 a, float angle) {
    // Rodrigues' formula; it holds only while a has length 1.
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + glm::cross(a, v) * s + a * glm::dot(a, v) * (1 - c);
}
// Eases from 0 to 1 with no slope at either end, for t within 0..1.
float smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

// Undoes flatForward, ignoring any climb; the result lies in -180..180, so it can jump where a
// turn passes straight back.
float TrackFrame::heading() const { return glm::degrees(std::atan2(forward.x, forward.z)); }

// Normalises both directions, so callers may pass vectors of any length but zero. Frames must be
// added in order of rising s, because IndexAt searches them by halving.
void TrackPath::Add(float s, Vec3 p, Vec3 f, Vec3 u, float width, int piece) {
    TrackFrame fr;
    fr.s = s;
    fr.position = p;
    fr.forward = glm::normalize(f);
    fr.up = glm::normalize(u);
    fr.width = width;
    fr.piece = piece;
    frames_.push_back(fr);
}

// Keeps a pointer to the layout, which finishS and InGap read later, so the layout must outlive
// the path and keep its pieces unchanged.
TrackPath::TrackPath(const TrackLayout& layout) : layout_(&layout) {
    float heading = layout.startHeading;
    Vec3 f = flatForward(heading);
    Vec3 p = layout.startPosition - f * layout.runup;
    float s = 0;
    // The run-up: straight road behind the car's start.
    spans_.push_back(PieceSpan{0, 0, 0, layout.runup});
    // The run-up takes span 0, so piece i has span i + 1; its frames carry piece -1.
    Add(0, p, f, kUp, layout.width, -1);
    const int runupSteps = std::max(1, static_cast<int>(std::ceil(layout.runup)));
    for (int i = 1; i <= runupSteps; ++i) {
        const float t = static_cast<float>(i) / runupSteps;
        Add(layout.runup * t, p + f * (layout.runup * t), f, kUp, layout.width, -1);
    }
    spans_[0].last = static_cast<int>(frames_.size()) - 1;
    p += f * layout.runup;
    s = layout.runup;

    for (size_t pi = 0; pi < layout.pieces.size(); ++pi) {
        const TrackPiece& piece = layout.pieces[pi];
        const int idx = static_cast<int>(pi);
        const float width = piece.width > 0 ? piece.width : layout.width;
        PieceSpan span;
        // Starts at the previous piece's last frame, so neighbours share the frame at their joint
        // and no hole opens between them.
        span.first = static_cast<int>(frames_.size()) - 1;
        span.s0 = s;
        f = flatForward(heading);
        const Vec3 right = glm::normalize(glm::cross(kUp, f));
        const Vec3 p0 = p;
        const float L = piece.length;
        switch (piece.kind) {
            case PieceKind::Curve:
            case PieceKind::Bank: {
                const float angle = piece.angle;
                // Steps of at most 3 degrees and about 1 m: 90 degrees at a 30 m radius asks for
                // 30 by angle and 48 by length, so 48 are made.
                const int n = std::max({2, static_cast<int>(std::ceil(std::fabs(angle) / 3.0f)), static_cast<int>(std::ceil(L))});
                // Turning right (+) bends the heading toward +x; the centre lies to the right.
                const Vec3 centre = p0 + right * (angle > 0 ? piece.radius : -piece.radius);
                // The arm runs from the centre to the entry. Turning right by 90 degrees from the
                // origin at heading 0 with radius 30, the centre is (30, 0, 0), the arm swings
                // from (-30, 0, 0) to (0, 0, 30), and the curve ends at (30, 0, 30).
                const Vec3 arm = p0 - centre;
                for (int i = 1; i <= n; ++i) {
                    const float t = static_cast<float>(i) / n;
                    const float turn = glm::radians(angle * t);
                    // Turning by +a swings the arm by +a about +y.
                    Vec3 q = centre + rotate(arm, kUp, turn);
                    q.y = p0.y + piece.rise * t;
                    const Vec3 fwd = flatForward(heading + angle * t);
                    Vec3 up = kUp;
                    if (piece.bank != 0) {
                        // Rolled into the turn, eased in and out over the first and last fifth.
                        const float w = std::min({1.0f, t / 0.2f, (1 - t) / 0.2f});
                        const float roll = glm::radians(piece.bank) * smooth(std::clamp(w, 0.0f, 1.0f));
                        up = rotate(kUp, fwd, angle > 0 ? -roll : roll);
                    }
                    Add(s + L * t, q, fwd, up, width, idx);
                }
                heading += angle;
                p = frames_.back().position;
                break;
            }
            case PieceKind::Loop: {
                const float R = piece.radius;
                // The exit runs beside the entry, one road width over, so the two never meet.
                const float shift = width + 1.5f;
                const int n = 160;
                const float twoPi = 2 * glm::pi<float>();
                for (int i = 1; i <= n; ++i) {
                    const float th = twoPi * i / n;
                    // A circle in the forward and up plane, drifting sideways evenly: halfway
                    // round, the road is 2R up and half the shift to the right.
                    const Vec3 q = p0 + f * (R * std::sin(th)) + kUp * (R * (1 - std::cos(th))) + right * (shift * th / twoPi);
                    // The derivative of the position above divided by R, so the direction includes
                    // the sideways drift; up points at the circle's centre.
                    const Vec3 fwd = f * std::cos(th) + kUp * std::sin(th) + right * (shift / (twoPi * R));
                    const Vec3 up = -f * std::sin(th) + kUp * std::cos(th);
                    Add(s + L * i / n, q, fwd, up, width, idx);
                }
                // Sets the last frame exactly, removing rounding and the sideways lean, so the
                // next piece starts straight.
                frames_.back().position = p0 + right * shift;
                frames_.back().forward = f;
                frames_.back().up = kUp;
                p = p0 + right * shift;
                break;
            }
            default: {
                const int n = std::max(1, static_cast<int>(std::ceil(L)));
                for (int i = 1; i <= n; ++i) {
                    const float t = static_cast<float>(i) / n;
                    float y = piece.rise * t, slope = piece.rise / L;
                    if (piece.kind == PieceKind::Ramp) {
                        y = piece.rise * smooth(t);
                        // The slope of the eased height. A 20 m ramp rising 4 m is level at both
                        // ends and climbs at 0.3 in the middle, against a mean of 0.2.
                        slope = piece.rise / L * 6 * t * (1 - t);
                    } else if (piece.kind == PieceKind::Kicker) {
                        // Bending up from half the mean slope to one and a half times it.
                        y = piece.rise * (t + t * t) / 2;
                        // The derivative of the height above: 2 m over 10 m starts at a slope of
                        // 0.1 and leaves at 0.3.
                        slope = piece.rise / L * (0.5f + t);
                    }
                    const Vec3 fwd = glm::normalize(f + kUp * slope);
                    const Vec3 up = glm::normalize(glm::cross(fwd, right));
                    Add(s + L * t, p0 + f * (L * t) + kUp * y, fwd, up, width, idx);
                }
                p = p0 + f * L + kUp * piece.rise;
                // Level again for the next piece (a kicker ends nose-up, over its gap).
                if (piece.kind != PieceKind::Kicker) {
                    // This changes the shared joint frame, so the next piece's first blend also
                    // starts level.
                    frames_.back().forward = f;
                    frames_.back().up = kUp;
                }
                break;
            }
        }
        s += L;
        span.s1 = s;
        span.last = static_cast<int>(frames_.size()) - 1;
        spans_.push_back(span);
    }
}

float TrackPath::finishS() const {
    if (layout_->finish > 0) return layout_->runup + layout_->finish;
    // Without a finish in the layout it is 10 m before the end, but at least 1 m past the car's
    // start: with a run-up of 20 m, a 120 m road gives 110 and a 25 m road gives 21.
    return std::max(layout_->runup + 1, length() - 10);
}

int TrackPath::IndexAt(float s) const {
    // Finds the first frame beyond s and steps back one, giving the last frame at or before s;
    // anything before the first frame gives 0.
    auto it = std::upper_bound(frames_.begin(), frames_.end(), s, [](float v, const TrackFrame& f) { return v < f.s; });
    if (it == frames_.begin()) return 0;
    return static_cast<int>(it - frames_.begin()) - 1;
}

TrackFrame TrackPath::At(float s) const {
    // Distances off either end give the end frames rather than an extrapolated road.
    s = std::clamp(s, 0.0f, length());
    const int i = IndexAt(s);
    if (i + 1 >= static_cast<int>(frames_.size())) return frames_.back();
    const TrackFrame& a = frames_[i];
    const TrackFrame& b = frames_[i + 1];
    // Two frames at the same distance would divide by zero, so the first is taken as it is.
    const float t = b.s > a.s ? (s - a.s) / (b.s - a.s) : 0;
    TrackFrame out = a;
    out.s = s;
    out.position = glm::mix(a.position, b.position, t);
    out.forward = glm::normalize(glm::mix(a.forward, b.forward, t));
    out.up = glm::normalize(glm::mix(a.up, b.up, t));
    out.width = a.width + (b.width - a.width) * t;
    // A joint frame belongs to the piece before it, so the stretch after it takes the piece of its
    // far frame.
    out.piece = b.piece;
    return out;
}

bool TrackPath::InGap(float s) const {
    for (size_t i = 0; i < layout_->pieces.size(); ++i) {
        if (layout_->pieces[i].kind != PieceKind::Gap) continue;
        const PieceSpan& sp = spans_[i + 1];
        // Both edges are excluded: the take-off and the landing edge still count as road.
        if (s > sp.s0 && s < sp.s1) return true;
    }
    return false;
}

void TrackPath::Bounds(Vec3& lo, Vec3& hi) const {
    lo = hi = frames_.front().position;
    for (const TrackFrame& f : frames_) {
        // Measures both road edges, not the centre line, so width and banking count towards the
        // box.
        const Vec3 r = f.right() * (f.width / 2);
        for (const Vec3& q : {f.position - r, f.position + r}) {
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    }
}

}  // namespace st
