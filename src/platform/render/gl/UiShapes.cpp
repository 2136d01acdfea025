/*
 * Builds the UI's vector shapes out of coloured triangles appended to a batch, keeping nothing
 * between calls. Edges are smoothed by geometry: solid parts are bordered by bands about a pixel
 * wide that fade to zero alpha, so sizes are expected in screen pixels. Rounded rects, borders and
 * shadows share one outline builder, a disc is a rounded rect with full radius, and icons are put
 * together from the other shapes. Details are added after the shape they sit on, so the order of
 * calls is the order of painting.
 */
#include "platform/render/gl/UiShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/gl/Batch2D.h"

namespace st {
namespace {
constexpr float kPi = 3.14159265f;
constexpr int kMaxCornerSegments = 8;
// Four corners with up to 8 segments have 9 points each, 36 in all. MakeOutline writes without a
// bounds check, so segs must stay within kMaxCornerSegments.
constexpr int kMaxOutline = 4 * (kMaxCornerSegments + 1);

// Keeps the colour and drops only alpha, so a fading edge does not darken towards black on the way
// out.
glm::vec4 Transparent(const glm::vec4& c) { return {c.r, c.g, c.b, 0.0f}; }

// The outline of a rounded rect, counter-clockwise from the top right corner, with outward
// normals. Segments per corner follow the radius, so every call on the same rect shape
// gives the same number of points.
struct Outline {
    // Only the first count elements are set. The fixed size avoids an allocation for each shape.
    std::array<glm::vec2, kMaxOutline> p;
    std::array<glm::vec2, kMaxOutline> n;
    int count = 0;
};

// A radius of 12 gives 4 segments, anything under 6 gives 1, and 24 or more gives the full 8.
int CornerSegments(float radius) { return std::clamp(static_cast<int>(radius / 3.0f), 1, kMaxCornerSegments); }

void MakeOutline(const UiRect& r, float radius, int segs, Outline& o) {
    const glm::vec2 half = r.size() * 0.5f;
    // A radius above half the shorter side would push the corner centres past each other and fold
    // the outline. Negative radii, which callers get by subtracting from a small one, become 0.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 centres[4] = {{r.max.x - radius, r.max.y - radius},
                                  {r.min.x + radius, r.max.y - radius},
                                  {r.min.x + radius, r.min.y + radius},
                                  {r.max.x - radius, r.min.y + radius}};
    o.count = 0;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= segs; ++i) {
            // Each corner covers a quarter turn: corner 1, point 2 of 4 gives (1 + 0.5) * 90 = 135
            // degrees. Both ends are included, so neighbouring corners share a normal along the
            // straight side between them.
            const float a = (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(segs)) * kPi * 0.5f;
            const glm::vec2 d(std::cos(a), std::sin(a));
            o.n[o.count] = d;
            // With radius 0 the points of a corner coincide but their normals still differ, so a
            // band built on them rounds the corner.
            o.p[o.count] = centres[c] + d * radius;
            ++o.count;
        }
}

UiRect Inset(const UiRect& r, float by) {
    UiRect out = r;
    out.min += glm::vec2(by);
    out.max -= glm::vec2(by);
    // Insetting by more than half the size would swap min and max; this collapses the rect to zero
    // size instead.
    out.max = glm::max(out.max, out.min);
    return out;
}

// A band from each outline point out along its normal: inner colour to outer colour.
void Ring(Batch2D& b, const Outline& o, float width, const glm::vec4& inner, const glm::vec4& outer) {
    for (int i = 0; i < o.count; ++i) {
        // The modulo joins the last point to the first and closes the band.
        const int j = (i + 1) % o.count;
        const glm::vec2 a = o.p[i], c = o.p[j];
        const glm::vec2 ao = a + o.n[i] * width, co = c + o.n[j] * width;
        b.Triangle(a, c, co, inner, inner, outer);
        b.Triangle(a, co, ao, inner, outer, outer);
    }
}

// Takes [-1, 1] on both axes to the rect: (0, 0) is the centre and (1, 1) the top right corner.
glm::vec2 Map(const UiRect& sq, glm::vec2 v) { return sq.center() + v * (sq.size() * 0.5f); }
}  // namespace

void UiShapes::RoundedRect(Batch2D& b, const UiRect& r, float radius, const glm::vec4& top, const glm::vec4& bottom) {
    if (r.empty()) return;
    // The soft rim straddles the edge: the fill stops half a pixel inside.
    const UiRect in = Inset(r, 0.5f);
    Outline o;
    // The radius shrinks with the inset to keep the same corner centres, while the segment count
    // comes from the full radius.
    MakeOutline(in, radius - 0.5f, CornerSegments(radius), o);
    // At least 1, so a flat rect does not divide by zero in the gradient.
    const float h = std::max(in.size().y, 1.0f);
    auto at = [&](glm::vec2 p) { return glm::mix(bottom, top, std::clamp((p.y - in.min.y) / h, 0.0f, 1.0f)); };
    const glm::vec2 c = in.center();
    const glm::vec4 cc = at(c);
    // A fan from the centre covers the whole shape because a rounded rect is convex.
    for (int i = 0; i < o.count; ++i) {
        const int j = (i + 1) % o.count;
        b.Triangle(c, o.p[i], o.p[j], cc, at(o.p[i]), at(o.p[j]));
    }
    // Like Ring with a width of 1, but each point fades from its own gradient colour, which Ring's
    // single inner colour cannot do.
    for (int i = 0; i < o.count; ++i) {
        const int j = (i + 1) % o.count;
        const glm::vec2 ao = o.p[i] + o.n[i], co = o.p[j] + o.n[j];
        const glm::vec4 ca = at(o.p[i]), cj = at(o.p[j]);
        b.Triangle(o.p[i], o.p[j], co, ca, cj, Transparent(cj));
        b.Triangle(o.p[i], co, ao, ca, Transparent(cj), Transparent(ca));
    }
}

void UiShapes::RoundedBorder(Batch2D& b, const UiRect& r, float radius, float width, const glm::vec4& color) {
    if (r.empty() || width <= 0) return;
    // Both outlines must have the same number of points, since point i of one is joined to point i
    // of the other. For radius 12 and width 4 both use 4 segments; counting again from the inner
    // radius of 8 would give 2.
    const int segs = CornerSegments(radius);
    Outline outer, inner;
    MakeOutline(Inset(r, 0.5f), radius - 0.5f, segs, outer);
    MakeOutline(Inset(r, width), std::max(0.0f, radius - width), segs, inner);
    for (int i = 0; i < outer.count; ++i) {
        const int j = (i + 1) % outer.count;
        b.Triangle(inner.p[i], outer.p[i], outer.p[j], color, color, color);
        b.Triangle(inner.p[i], outer.p[j], inner.p[j], color, color, color);
    }
    Ring(b, outer, 1.0f, color, Transparent(color));
}

void UiShapes::Shadow(Batch2D& b, const UiRect& r, float radius, float blur, const glm::vec4& color) {
    if (r.empty() || blur <= 0) return;
    // The solid part is drawn in by a quarter of the blur and lowered by 0.35 of it. A blur of 20
    // insets by 5, drops by 7 and fades over 20, so the shadow shows 8 above, 15 at the sides and
    // 22 below.
    UiRect s = Inset(r, blur * 0.25f);
    s.min.y -= blur * 0.35f;
    s.max.y -= blur * 0.35f;
    Outline o;
    MakeOutline(s, radius, CornerSegments(radius), o);
    const glm::vec2 c = s.center();
    for (int i = 0; i < o.count; ++i) b.Triangle(c, o.p[i], o.p[(i + 1) % o.count], color, color, color);
    Ring(b, o, blur, color, Transparent(color));
}

void UiShapes::Disc(Batch2D& b, glm::vec2 centre, float radius, const glm::vec4& color) {
    if (radius <= 0) return;
    UiRect r{centre - glm::vec2(radius), centre + glm::vec2(radius)};
    // With the radius at half the side, the four corner arcs meet and form a circle.
    RoundedRect(b, r, radius, color, color);
}

void UiShapes::Arc(Batch2D& b, glm::vec2 centre, float r0, float r1, float a0, float a1, const glm::vec4& color) {
    // Equal angles draw nothing; a full ring needs angles 360 apart.
    if (r1 <= r0 || a0 == a1) return;
    const float span = std::fabs(a1 - a0);
    // Steps stay under about 6 degrees: a span of 270 gives 46 segments. The steps below are
    // signed, so an arc may run either way.
    const int segs = std::clamp(static_cast<int>(span / 6.0f) + 1, 2, 96);
    const glm::vec4 clear = Transparent(color);
    for (int i = 0; i < segs; ++i) {
        const float ta = glm::radians(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs));
        const float tb = glm::radians(a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segs));
        const glm::vec2 da(std::cos(ta), std::sin(ta)), db(std::cos(tb), std::sin(tb));
        // Four radii make three bands: a one pixel fade in, the solid ring, and a one pixel fade
        // out. The two ends of the arc are cut off without a fade.
        const float radii[4] = {r0 - 1.0f, r0, r1, r1 + 1.0f};
        const glm::vec4 cols[4] = {clear, color, color, clear};
        for (int k = 0; k < 3; ++k) {
            const glm::vec2 p0 = centre + da * radii[k], p1 = centre + db * radii[k];
            const glm::vec2 q0 = centre + da * radii[k + 1], q1 = centre + db * radii[k + 1];
            b.Triangle(p0, p1, q1, cols[k], cols[k], cols[k + 1]);
            b.Triangle(p0, q1, q0, cols[k], cols[k + 1], cols[k + 1]);
        }
    }
}

void UiShapes::Line(Batch2D& b, glm::vec2 from, glm::vec2 to, float width, const glm::vec4& color) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    // Also protects the division by len when both ends coincide.
    if (len < 1e-4f || width <= 0) return;
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len;
    const float h = width * 0.5f;
    // The fades straddle the true edges. A width of 4 gives offsets of -2.5, -1.5, 1.5 and 2.5,
    // with full colour between the middle two. Only the long sides are softened; the ends stop
    // flat at from and to.
    const float offs[4] = {-h - 0.5f, -h + 0.5f, h - 0.5f, h + 0.5f};
    const glm::vec4 clear = Transparent(color);
    const glm::vec4 cols[4] = {clear, color, color, clear};
    for (int k = 0; k < 3; ++k) {
        const glm::vec2 a0 = from + n * offs[k], a1 = to + n * offs[k];
        const glm::vec2 b0 = from + n * offs[k + 1], b1 = to + n * offs[k + 1];
        b.Triangle(a0, a1, b1, cols[k], cols[k], cols[k + 1]);
        b.Triangle(a0, b1, b0, cols[k], cols[k + 1], cols[k + 1]);
    }
}

// The points may form a shape that is not convex, such as a star, as long as each edge can be
// reached from the centre in a straight line without leaving the shape.
void UiShapes::Fan(Batch2D& b, glm::vec2 centre, const glm::vec2* pts, int count, const glm::vec4& color) {
    for (int i = 0; i < count; ++i) b.Triangle(centre, pts[i], pts[(i + 1) % count], color, color, color);
    // A soft rim: each edge pushed out by a pixel away from the centre.
    const glm::vec4 clear = Transparent(color);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 a = pts[i], c = pts[(i + 1) % count];
        const glm::vec2 e = c - a;
        glm::vec2 n(e.y, -e.x);
        const float l = glm::length(n);
        if (l < 1e-4f) continue;
        n /= l;
        // Turns the normal outward by comparing it with the centre, so the points may be listed in
        // either direction.
        if (glm::dot(n, a - centre) < 0) n = -n;
        b.Triangle(a, c, c + n, color, color, clear);
        b.Triangle(a, c + n, a + n, color, clear, clear);
    }
}

void UiShapes::Icon(Batch2D& b, IconShape icon, const UiRect& r, const glm::vec4& color, bool crossed) {
    if (r.empty()) return;
    const float side = std::min(r.size().x, r.size().y);
    // Centres a square in the rect, so icons are never stretched.
    const UiRect sq{r.center() - glm::vec2(side * 0.5f), r.center() + glm::vec2(side * 0.5f)};
    const float u = side * 0.5f;  // one unit of the icon's [-1, 1] square in pixels
    // A quarter of the brightness at the same alpha, for details that sit on top of the main
    // colour.
    const glm::vec4 dark{color.r * 0.25f, color.g * 0.25f, color.b * 0.25f, color.a};
    auto P = [&](float x, float y) { return Map(sq, {x, y}); };
    // Expects the lower left corner first and the upper right second, with the radius in icon
    // units.
    auto box = [&](float x0, float y0, float x1, float y1, float rad, const glm::vec4& c) {
        RoundedRect(b, UiRect{P(x0, y0), P(x1, y1)}, rad * u, c, c);
    };
    auto line = [&](float x0, float y0, float x1, float y1, float w, const glm::vec4& c) {
        Line(b, P(x0, y0), P(x1, y1), w * u, c);
    };
    switch (icon) {
        case IconShape::Pause:
            box(-0.5f, -0.6f, -0.14f, 0.6f, 0.08f, color);
            box(0.14f, -0.6f, 0.5f, 0.6f, 0.08f, color);
            break;
        case IconShape::Play: {
            const glm::vec2 pts[3] = {P(-0.42f, -0.62f), P(0.62f, 0), P(-0.42f, 0.62f)};
            Fan(b, P(-0.05f, 0), pts, 3, color);
            break;
        }
        case IconShape::Reset: {
            Arc(b, sq.center(), 0.42f * u, 0.62f * u, 60.0f, 330.0f, color);
            // The arrow head at the arc's open end, pointing along it (anticlockwise).
            const float a = glm::radians(60.0f);
            const glm::vec2 d(std::cos(a), std::sin(a)), t(-d.y, d.x);
            const glm::vec2 m = sq.center() + d * (0.52f * u);
            const glm::vec2 pts[3] = {m + d * (0.3f * u), m + t * (0.32f * u), m - d * (0.3f * u)};
            Fan(b, (pts[0] + pts[1] + pts[2]) / 3.0f, pts, 3, color);
            break;
        }
        case IconShape::Nitro: {
            // A flame with a lighter core.
            const glm::vec2 outer[9] = {P(0, -0.8f),     P(0.5f, -0.55f), P(0.62f, -0.05f), P(0.38f, 0.45f),
                                        P(0.12f, 0.85f), P(0.05f, 0.35f), P(-0.25f, 0.6f),  P(-0.6f, 0.05f),
                                        P(-0.5f, -0.55f)};
            Fan(b, P(0, -0.2f), outer, 9, color);
            // The core keeps its own pale yellow whatever the icon's colour; only alpha follows.
            const glm::vec4 core{1.0f, 0.95f, 0.75f, color.a};
            const glm::vec2 inner[6] = {P(0, -0.65f), P(0.3f, -0.45f), P(0.3f, -0.05f),
                                        P(0.08f, 0.3f), P(-0.25f, -0.02f), P(-0.28f, -0.45f)};
            Fan(b, P(0, -0.3f), inner, 6, core);
            break;
        }
        case IconShape::HandBrake:
            // The brake lamp: a ring in brackets with a "!" inside.
            Arc(b, sq.center(), 0.42f * u, 0.56f * u, 0.0f, 360.0f, color);
            // The brackets are 100 degrees each, centred on the left and right. The right one
            // starts at -50 because going from 310 to 50 would sweep the long way round.
            Arc(b, sq.center(), 0.7f * u, 0.82f * u, 130.0f, 230.0f, color);
            Arc(b, sq.center(), 0.7f * u, 0.82f * u, -50.0f, 50.0f, color);
            box(-0.07f, -0.08f, 0.07f, 0.32f, 0.05f, color);
            Disc(b, P(0, -0.22f), 0.08f * u, color);
            break;
        case IconShape::Music:
            Disc(b, P(-0.42f, -0.5f), 0.22f * u, color);
            Disc(b, P(0.42f, -0.35f), 0.22f * u, color);
            // The stems stand near the right side of each note head and overlap it, so no gap
            // shows; the thick beam then covers their tops.
            line(-0.23f, -0.5f, -0.23f, 0.55f, 0.12f, color);
            line(0.61f, -0.35f, 0.61f, 0.7f, 0.12f, color);
            line(-0.23f, 0.5f, 0.61f, 0.65f, 0.22f, color);
            break;
        case IconShape::Sound: {
            box(-0.75f, -0.25f, -0.4f, 0.25f, 0.05f, color);
            const glm::vec2 cone[4] = {P(-0.45f, -0.25f), P(0.05f, -0.62f), P(0.05f, 0.62f), P(-0.45f, 0.25f)};
            Fan(b, P(-0.2f, 0), cone, 4, color);
            // Both waves are centred on the mouth of the cone, not on the icon, so they spread out
            // from it.
            Arc(b, P(0.05f, 0), 0.28f * u, 0.4f * u, -45.0f, 45.0f, color);
            Arc(b, P(0.05f, 0), 0.55f * u, 0.67f * u, -50.0f, 50.0f, color);
            break;
        }
        case IconShape::Star: {
            glm::vec2 pts[10];
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart start straight up and switch between the tips at
                // 0.95 and the notches at 0.42.
                const float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
                const float rr = (i % 2 == 0) ? 0.95f : 0.42f;
                // The top tip reaches 0.95 but the lower ones only about -0.77, so moving down by
                // 0.05 makes the star look centred. The fan's centre moves with it.
                pts[i] = P(std::cos(a) * rr, std::sin(a) * rr - 0.05f);
            }
            Fan(b, P(0, -0.05f), pts, 10, color);
            break;
        }
        case IconShape::Coin: {
            const glm::vec4 rim{color.r * 0.75f, color.g * 0.6f, color.b * 0.3f, color.a};
            // The smaller face covers the middle of the darker disc and leaves a ring of it as the
            // rim.
            Disc(b, sq.center(), 0.9f * u, rim);
            Disc(b, sq.center(), 0.72f * u, color);
            box(-0.12f, -0.42f, 0.12f, 0.42f, 0.1f, rim);
            // A white glint at the upper left, at 55 percent of the icon's alpha so it fades
            // along.
            Arc(b, sq.center(), 0.52f * u, 0.6f * u, 100.0f, 170.0f, {1, 1, 1, 0.55f * color.a});
            break;
        }
        case IconShape::Lock:
            Arc(b, P(0, 0.12f), 0.3f * u, 0.46f * u, 0.0f, 180.0f, color);
            // Short legs as wide as the shackle carry its ends down into the body, which is drawn
            // afterwards and covers the joints.
            box(-0.46f, 0.0f, -0.3f, 0.14f, 0.0f, color);
            box(0.3f, 0.0f, 0.46f, 0.14f, 0.0f, color);
            box(-0.62f, -0.8f, 0.62f, 0.12f, 0.12f, color);
            Disc(b, P(0, -0.25f), 0.13f * u, dark);
            box(-0.05f, -0.58f, 0.05f, -0.28f, 0.03f, dark);
            break;
        case IconShape::ArrowLeft:
        case IconShape::ArrowRight: {
            // The sign mirrors every x, so both arrows share one description.
            const float s = icon == IconShape::ArrowLeft ? -1.0f : 1.0f;
            const glm::vec2 head[3] = {P(s * 0.75f, 0), P(s * 0.05f, 0.62f), P(s * 0.05f, -0.62f)};
            Fan(b, P(s * 0.3f, 0), head, 3, color);
            // Mirroring swaps the left and right ends, so min and max put them back in order:
            // -0.65 to 0.1 for the right arrow, -0.1 to 0.65 for the left. The shaft runs slightly
            // into the head to hide the seam.
            box(std::min(-s * 0.65f, s * 0.1f), -0.2f, std::max(-s * 0.65f, s * 0.1f), 0.2f, 0.06f, color);
            break;
        }
        case IconShape::Home: {
            const glm::vec2 roof[3] = {P(-0.85f, 0.05f), P(0.85f, 0.05f), P(0, 0.8f)};
            Fan(b, P(0, 0.3f), roof, 3, color);
            box(-0.58f, -0.75f, 0.58f, 0.1f, 0.04f, color);
            // The door comes last because it has to lie on top of the wall.
            box(-0.17f, -0.75f, 0.17f, -0.2f, 0.03f, dark);
            break;
        }
        case IconShape::Gear:
            for (int i = 0; i < 8; ++i) {
                const float a = glm::radians(22.5f * 2.0f * static_cast<float>(i));
                const glm::vec2 d(std::cos(a), std::sin(a));
                // Each tooth starts at 0.45, inside the body of radius 0.62 drawn next, so its
                // flat inner end is hidden.
                Line(b, sq.center() + d * (0.45f * u), sq.center() + d * (0.88f * u), 0.28f * u, color);
            }
            Disc(b, sq.center(), 0.62f * u, color);
            Disc(b, sq.center(), 0.24f * u, dark);
            break;
        case IconShape::Check:
            line(-0.62f, 0.0f, -0.18f, -0.48f, 0.26f, color);
            // Starts a little left of where the first stroke ends, because lines have flat ends
            // and would leave a notch at the corner.
            line(-0.25f, -0.48f, 0.68f, 0.55f, 0.26f, color);
            break;
        case IconShape::Trophy: {
            const glm::vec2 cup[6] = {P(-0.55f, 0.75f), P(0.55f, 0.75f), P(0.45f, 0.15f),
                                      P(0.12f, -0.2f), P(-0.12f, -0.2f), P(-0.45f, 0.15f)};
            Fan(b, P(0, 0.3f), cup, 6, color);
            // Half rings open towards the cup, with their ends touching its sides to form the
            // handles.
            Arc(b, P(-0.52f, 0.42f), 0.17f * u, 0.27f * u, 90.0f, 270.0f, color);
            Arc(b, P(0.52f, 0.42f), 0.17f * u, 0.27f * u, -90.0f, 90.0f, color);
            box(-0.09f, -0.6f, 0.09f, -0.15f, 0.0f, color);
            box(-0.42f, -0.85f, 0.42f, -0.58f, 0.06f, color);
            break;
        }
        case IconShape::Flag:
            line(-0.6f, -0.9f, -0.6f, 0.85f, 0.12f, color);
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col) {
                    // Cells are 0.34 by 0.27, filled from the top left: x runs from -0.54 to 0.82
                    // and y from 0.85 down to 0.04.
                    const float x0 = -0.54f + 0.34f * static_cast<float>(col), y0 = 0.85f - 0.27f * static_cast<float>(row + 1);
                    // Neighbouring cells differ by one in row + col, so the colours alternate like
                    // a chequerboard.
                    box(x0, y0, x0 + 0.34f, y0 + 0.27f, 0.0f, (row + col) % 2 == 0 ? color : dark);
                }
            break;
    }
    if (crossed) {
        // The wider dark stroke goes under the red one and leaves a margin of 0.07 units on each
        // side, which sets the bar off from an icon of similar colour.
        line(-0.8f, -0.8f, 0.8f, 0.8f, 0.3f, {0.05f, 0.05f, 0.08f, color.a});
        line(-0.8f, -0.8f, 0.8f, 0.8f, 0.16f, {0.95f, 0.25f, 0.2f, color.a});
    }
}

}  // namespace st
