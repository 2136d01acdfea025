/*
 * Builds what is seen around a track, from road markings and pillars to hills, props and clouds,
 * as triangle meshes merged by material. Build runs the steps in turn; they ask Part for the mesh
 * of a material and add triangles to it, and at the end each mesh is registered by name and listed
 * as a child of one scene entry. chunk_ splits a material's mesh by stretch of road, so a step
 * that sets it puts it back to -1. PieceMarkings reuses the marking code for one piece by pointing
 * into_ and toLocal_ elsewhere for a while.
 */
#include "track/TrackScenery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/MeshLibrary.h"
#include "track/TrackJson.h"
#include "track/TrackRoadBuilder.h"
#include "track/TrackScatter.h"

namespace st {
using nlohmann::json;
namespace tj = trackjson;

namespace {
constexpr float kTwoPi = 2 * glm::pi<float>();
const Vec3 kUp(0, 1, 0);

// A quad whose front faces `outward`, whichever way round its corners come.
void Quad(MeshBuilder& mb, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
          Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
    // Only the first three corners decide which way the quad faces, so the four should lie nearly
    // flat. The turned order starts at b, so the u values trade places too and each corner keeps
    // its own texture coordinate.
    if (glm::dot(MeshBuilder::FaceNormal(a, b, c), outward) >= 0) mb.AddQuadCorners(a, b, c, d, uv0, uv1);
    else mb.AddQuadCorners(b, a, d, c, {uv1.x, uv0.y}, {uv0.x, uv1.y});
}

// Turns a triangle as Quad does, by swapping b and c. `outward` is a hint: it need not be a unit
// vector or the exact normal, only lie on the right side of the face.
void Tri(MeshBuilder& mb, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward) {
    if (glm::dot(MeshBuilder::FaceNormal(a, b, c), outward) >= 0) mb.AddTriangle(a, b, c);
    else mb.AddTriangle(a, c, b);
}

// A box along the axes x, y, z (unit, at right angles) with half extents h; no floor.
void Box(MeshBuilder& mb, const Vec3& c, const Vec3& X, const Vec3& Y, const Vec3& Z, const Vec3& h) {
    // Half-edge vectors: each face lies at the centre plus or minus one of them, and the other two
    // span its corners. Callers therefore pass half sizes, and a box standing on the ground has
    // its centre half its height up.
    const Vec3 x = X * h.x, y = Y * h.y, z = Z * h.z;
    Quad(mb, c + x - y - z, c + x - y + z, c + x + y + z, c + x + y - z, X);
    Quad(mb, c - x - y + z, c - x - y - z, c - x + y - z, c - x + y + z, -X);
    Quad(mb, c + z - y + x, c + z - y - x, c + z + y - x, c + z + y + x, Z);
    Quad(mb, c - z - y - x, c - z - y + x, c - z + y + x, c - z + y - x, -Z);
    Quad(mb, c + y - x - z, c + y + x - z, c + y + x + z, c + y - x + z, Y);
}

// A Box turned by `yaw` radians about the vertical. At 0 its axes are the world's; after a quarter
// turn its Z points along world x, which is why callers get the yaw from atan2(x, z).
void UprightBox(MeshBuilder& mb, const Vec3& c, float yaw, const Vec3& h) {
    const Vec3 X(std::cos(yaw), 0, -std::sin(yaw)), Z(std::sin(yaw), 0, std::cos(yaw));
    Box(mb, c, X, kUp, Z, h);
}

// An upright prism (or cone when r1 is 0) standing on `base`.
void Prism(MeshBuilder& mb, const Vec3& base, float r0, float r1, float h, int sides, float phase = 0, bool cap = true) {
    // Angles run from +z towards +x, the same sense as the yaw of UprightBox, so a shared yaw
    // turns both alike.
    auto at = [&](float th, float r, float y) { return base + Vec3(std::sin(th) * r, y, std::cos(th) * r); };
    const Vec3 top = base + Vec3(0, h, 0);
    for (int k = 0; k < sides; ++k) {
        const float t0 = phase + kTwoPi * static_cast<float>(k) / static_cast<float>(sides);
        const float t1 = phase + kTwoPi * static_cast<float>(k + 1) / static_cast<float>(sides);
        const float tm = (t0 + t1) / 2;
        // The outward hint at the middle of the side, tipped up a little because the sides lean
        // inwards when r1 is smaller than r0.
        const Vec3 out(std::sin(tm), 0.3f, std::cos(tm));
        const float u0 = static_cast<float>(k) / static_cast<float>(sides), u1 = static_cast<float>(k + 1) / static_cast<float>(sides);
        // With no top radius the upper edge shrinks to a point, so a side is one triangle and
        // there is no cap to close.
        if (r1 <= 0) {
            Tri(mb, at(t0, r0, 0), at(t1, r0, 0), top, out);
            continue;
        }
        // The texture goes once round the prism and repeats every 4 m of height, so a 3 m trunk
        // shows three quarters of it.
        Quad(mb, at(t0, r0, 0), at(t1, r0, 0), at(t1, r1, h), at(t0, r1, h), out, {u0, 0}, {u1, h / 4});
        if (cap) Tri(mb, top, at(t0, r1, h), at(t1, r1, h), kUp);
    }
}

// A lumpy ball (rocks, canopies, clouds): rings of latitude, each corner pushed in or out.
void Blob(MeshBuilder& mb, const Vec3& c, const Vec3& radii, SceneryRandom& rng, int sides, int rings, float jitter) {
    std::vector<Vec3> v(static_cast<size_t>((rings + 1) * sides));
    for (int i = 0; i <= rings; ++i) {
        const float phi = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        for (int k = 0; k < sides; ++k) {
            // Odd rings are turned by half a step, so the corners of neighbouring rings interlock
            // instead of lining up.
            const float th = kTwoPi * (static_cast<float>(k) + 0.5f * static_cast<float>(i % 2)) / static_cast<float>(sides);
            // The first and last rings are the poles, where all corners fall on one point. Jitter
            // there would pull the tip apart, so they keep radius 1 and draw nothing from rng: 6
            // sides and 3 rings take 12 draws.
            const float r = (i == 0 || i == rings) ? 1.0f : 1.0f + jitter * (rng.Unit() * 2 - 1);
            const Vec3 dir(std::cos(phi) * std::sin(th), std::sin(phi), std::cos(phi) * std::cos(th));
            v[static_cast<size_t>(i * sides + k)] = c + dir * radii * r;
        }
    }
    auto V = [&](int i, int k) { return v[static_cast<size_t>(i * sides + (k % sides))]; };
    for (int i = 0; i < rings; ++i)
        for (int k = 0; k < sides; ++k) {
            const Vec3 a = V(i, k), b = V(i, k + 1), d = V(i + 1, k), e = V(i + 1, k + 1);
            // The direction from the centre to the middle of the patch serves as its outward side,
            // which holds as long as the jitter is too small to fold the surface.
            const Vec3 mid = (a + b + d + e) * 0.25f - c;
            // At the bottom pole a and b coincide, at the top d and e do, so one triangle covers
            // the patch there and a second would have no area.
            if (i == 0) Tri(mb, a, e, d, mid);
            else if (i == rings - 1) Tri(mb, a, b, d, mid);
            else {
                Tri(mb, a, b, e, mid);
                Tri(mb, a, e, d, mid);
            }
        }
}

// The horizontal direction of v as a unit vector. A vertical or zero v has none and gives the x
// axis, so callers never divide by a zero length.
Vec3 Flat(const Vec3& v) {
    Vec3 f(v.x, 0, v.z);
    const float l = glm::length(f);
    return l > 1e-4f ? f / l : Vec3(1, 0, 0);
}

// Periodic bumps round a ring: a few sines of whole frequencies with seeded phases.
struct RingNoise {
    float phase[4];
    explicit RingNoise(SceneryRandom& rng) {
        for (float& p : phase) p = rng.Range(0, kTwoPi);
    }
    float operator()(float th) const {
        // The weights add up to 1, which keeps n within -1..1. The frequencies must stay whole
        // numbers, or the values at 0 and at a full turn would differ and the ring would show a
        // step where it closes.
        const float n = 0.45f * std::sin(3 * th + phase[0]) + 0.3f * std::sin(7 * th + phase[1]) +
                        0.17f * std::sin(13 * th + phase[2]) + 0.08f * std::sin(29 * th + phase[3]);
        return 0.5f + 0.5f * n;  // about 0..1
    }
};

// Whether Markings paints this kind in world space. Moving and tilting pieces are refused because
// PieceMarkings makes theirs in the carrier's frame; painted here as well, a second set would stay
// behind when the piece moves.
bool Marked(PieceKind k) {
    switch (k) {
        case PieceKind::Gap: case PieceKind::Landing: case PieceKind::Kicker: case PieceKind::Water:
        case PieceKind::Planks: case PieceKind::Moving: case PieceKind::Tilting:
            return false;
        default:
            return true;
    }
}

// Kinds whose edge lines MarkSpan draws as one strip from the first frame to the last. A kind that
// bends or climbs must not be listed, since its strips would cut straight through the curve.
bool StraightAcross(PieceKind k) {
    return k == PieceKind::Straight || k == PieceKind::Hammer || k == PieceKind::Bridge || k == PieceKind::HalfPipe ||
           k == PieceKind::Tube;
}
}  // namespace

TrackScenery::TrackScenery(const TrackPath& path, const TrackTheme& theme, std::string ground, uint32_t seed,
                           std::string label)
    : path_(path), theme_(theme), groundMaterial_(std::move(ground)), seed_(seed), label_(std::move(label)) {
    // Bounds fills lo_ and hi_, and the ground height is taken from them, so this has to come
    // first. The ground lies kGroundBelow under the lowest point of the bounds.
    path_.Bounds(lo_, hi_);
    groundY_ = lo_.y - kGroundBelow;
}

// The mesh being built for a material, made on first use. With a chunk set, the key gets its
// number ("Pillar" in chunk 3 is "Pillar_3"), so chunk_ must be right before the call. The builder
// is a heap object of its own, so a reference stays good while other materials are added; Ground
// relies on this when it holds two at once.
MeshBuilder& TrackScenery::Part(const std::string& material, bool shadows) {
    // A moving piece's own meshes are one per material: they go where the piece goes.
    const std::string key = chunk_ < 0 || into_ != &parts_ ? material : material + "_" + std::to_string(chunk_);
    PartMesh& p = (*into_)[key];
    p.material = material;
    if (!p.builder) p.builder = std::make_unique<MeshBuilder>("Scenery/" + label_ + "/" + key);
    // Once one caller asks for shadows, the whole mesh has them; a later call without the flag
    // doesn't turn them off.
    p.shadows = p.shadows || shadows;
    return *p.builder;
}

// Lays a flat band from frame a to frame b, between x0 and x1 metres to the right of the centre
// line (negative is left). Pass the smaller x first, or the texture comes out mirrored. v0 and v1
// are the texture positions at the two ends.
void TrackScenery::Strip(const TrackFrame& a, const TrackFrame& b, float x0, float x1, const char* material, float v0,
                         float v1) {
    constexpr float kLift = 0.04f;  // over the road top: clear of it, too thin to see edge-on
    const Vec3 ra = a.right(), rb = b.right();
    const Vec3 pa = a.position + a.up * kLift, pb = b.position + b.up * kLift;
    // toLocal_ is the identity for markings in world space and the inverse of the carrier's
    // placement during PieceMarkings. The facing below takes only its rotation, because a
    // direction must not be shifted.
    auto at = [&](const Vec3& p) { return Vec3(toLocal_ * glm::vec4(p, 1)); };
    const Vec3 facing = glm::mat3(toLocal_) * (a.up + b.up);
    Quad(Part(material), at(pa + ra * x0), at(pa + ra * x1), at(pb + rb * x1), at(pb + rb * x0), facing, {0, v0}, {1, v1});
}

void TrackScenery::MarkSpan(size_t si) {
    const PieceSpan& sp = path_.spans()[si];
    // Span 0 is the stretch before the first piece and counts as straight road; piece i belongs to
    // span i + 1.
    const PieceKind kind = si == 0 ? PieceKind::Straight : path_.layout().pieces[si - 1].kind;
    const auto& fr = path_.frames();
    const float w = fr[sp.first].width;
    if (w > kOpenGround) return;  // open ground, not a road
    const bool ramp = kind == PieceKind::Ramp;
    // Chords of about 4 m on bends and climbs (the road's own slabs are no finer).
    const float spacing = (sp.s1 - sp.s0) / static_cast<float>(std::max(1, sp.last - sp.first));
    // How many frames make up one chord: frames 1 m apart give 4, frames 10 m apart give 0, raised
    // to 1 so that the loop below advances. The floor of 0.1 avoids dividing by zero on a span
    // without length.
    const int fine = kind == PieceKind::Loop ? 2 : std::max(1, static_cast<int>(4 / std::max(spacing, 0.1f)));
    const int step = StraightAcross(kind) ? std::max(1, sp.last - sp.first) : fine;
    for (int i = sp.first; i < sp.last; i += step) {
        const TrackFrame& a = fr[i];
        ChunkAt(a.s);
        const TrackFrame& b = fr[std::min(i + step, sp.last)];
        for (float side : {-1.0f, 1.0f}) {
            // Kerbs (striped on ramps) at the edge, a white line inside them.
            const float e = side * w / 2, in = side * (w / 2 - 0.6f);
            // Strip wants the left edge first, so the two sides pass their edges in opposite
            // order: on a 10 m road the left kerb runs from -5 to -4.4, the right from 4.4 to 5.
            // Taking v from the road distance lets the stripes run on from chord to chord.
            Strip(a, b, side < 0 ? e : in, side < 0 ? in : e, ramp ? "Kerb" : "KerbStrip", a.s / 4, b.s / 4);
            const float l0 = side * (w / 2 - 0.95f), l1 = side * (w / 2 - 0.8f);
            Strip(a, b, std::min(l0, l1), std::max(l0, l1), "RoadLine", 0, 1);
        }
    }
    // A dashed centre line: 4 m dashes every 12 m.
    if (!ramp)
        for (float s = std::ceil(sp.s0 / 12) * 12; s + 4 <= sp.s1; s += 12) {
            // Dashes start at multiples of 12 m along the whole road, so the rhythm carries over
            // from piece to piece. A span from 20 to 50 gets dashes at 24 and 36; one at 48 would
            // run past its end and is left out.
            ChunkAt(s);
            Strip(path_.At(s), path_.At(s + 4), -0.08f, 0.08f, "RoadLine", 0, 1);
        }
    // Chevrons on the road before what launches or turns the car over.
    if (si > 0 && (kind == PieceKind::Ramp || kind == PieceKind::Kicker || kind == PieceKind::Loop)) {
        // The arrows start 16 m before the piece and are 8 m long, which leaves 8 m of plain road.
        // They lie on whatever comes before, so both ends are checked for a gap.
        const float s0 = sp.s0 - 16;
        if (s0 > 1 && !path_.InGap(s0) && !path_.InGap(s0 + 8)) {
            const TrackFrame a = path_.At(s0), b = path_.At(s0 + 8);
            ChunkAt(s0);
            Strip(a, b, -a.width * 0.22f, a.width * 0.22f, "RoadArrow", 0, 2);
        }
    }
}

void TrackScenery::Markings() {
    const auto& pieces = path_.layout().pieces;
    for (size_t si = 0; si < path_.spans().size(); ++si) {
        const PieceKind kind = si == 0 ? PieceKind::Straight : pieces[si - 1].kind;
        if (Marked(kind)) MarkSpan(si);
    }
    // The steps that aren't tied to a stretch of road expect -1 here, or their meshes would land
    // in the last chunk.
    chunk_ = -1;
}

// The markings of one piece in the frame given by origin and rotation, so that they follow when
// the carrier moves. Gives null for an index outside the layout and for a piece too wide to be
// marked, where MarkSpan adds nothing.
json TrackScenery::PieceMarkings(int piece, const Vec3& origin, const Quat& rotation) {
    const size_t si = static_cast<size_t>(piece) + 1;
    if (piece < 0 || si >= path_.spans().size()) return nullptr;
    // Built into meshes of their own, in the frame of the piece that carries them.
    std::map<std::string, PartMesh> own;
    into_ = &own;
    // Takes world positions into the carrier's frame. The carrier's own placement is applied on
    // top when drawn, which brings the markings back onto the road.
    toLocal_ = glm::inverse(glm::translate(glm::mat4(1), origin) * glm::mat4_cast(rotation));
    MarkSpan(si);
    // Must be put back before returning: `own` dies with this call, and a later Part would write
    // into a map that is gone.
    into_ = &parts_;
    toLocal_ = glm::mat4(1);
    chunk_ = -1;
    json kids = json::array();
    for (auto& [key, part] : own) {
        // The piece number keeps pieces with the same materials from sharing a registered name,
        // and keeps these names apart from the ones Build makes.
        const std::string name = "Scenery/" + label_ + "/P" + std::to_string(piece) + "_" + key;
        MeshLibrary::Register(name, part.builder->Finish());
        kids.push_back(tj::Node(key, json::array({{{"type", "MeshRenderer"},
                                                    {"mesh", name},
                                                    {"material", part.material},
                                                    {"castShadows", false},
                                                    {"receiveShadows", false}}})));
    }
    if (kids.empty()) return nullptr;
    return tj::Node("Markings", json::array(), std::move(kids));
}

// Closes the drop between open ground (spans wider than kOpenGround) and the ground plane with
// sloping sides and ends. It uses the ground's own material, split into chunks along the road.
void TrackScenery::Skirts() {
    const auto& spans = path_.spans();
    const auto& fr = path_.frames();
    auto wide = [&](size_t si) { return si < spans.size() && fr[spans[si].first].width > kOpenGround; };
    MeshBuilder* mb = nullptr;
    // Down and out from a top edge to the ground, 1.6 m out for every metre down.
    auto foot = [&](const Vec3& top, const Vec3& out) {
        // An edge 5 m up gets its foot 8 m out. An edge at or below the ground has no drop, so its
        // foot stays directly beneath or above it.
        const float drop = std::max(top.y - groundY_, 0.0f);
        return Vec3(top.x, groundY_, top.z) + Flat(out) * (drop * 1.6f);
    };
    for (size_t si = 0; si < spans.size(); ++si) {
        if (!wide(si)) continue;
        const PieceSpan& sp = spans[si];
        const int step = std::max(1, static_cast<int>(8 / std::max((sp.s1 - sp.s0) / std::max(1, sp.last - sp.first), 0.1f)));
        for (int i = sp.first; i < sp.last; i += step) {
            const TrackFrame& a = fr[i];
            const TrackFrame& b = fr[std::min(i + step, sp.last)];
            ChunkAt(a.s);
            mb = &Part(groundMaterial_);
            for (float side : {-1.0f, 1.0f}) {
                // The slope starts 2 cm under the surface, so the two don't share a plane and
                // flicker along the edge.
                const Vec3 ta = a.position + a.right() * (side * a.width / 2) - a.up * 0.02f;
                const Vec3 tb = b.position + b.right() * (side * b.width / 2) - b.up * 0.02f;
                const Vec3 out = a.right() * side;
                Quad(*mb, ta, tb, foot(tb, b.right() * side), foot(ta, out), out + kUp);
            }
        }
        // Across an end where the open ground stops (a road may go on from it, over the slope).
        for (int end = 0; end < 2; ++end) {
            // No slope is built between two wide spans, where it would stand inside the open
            // ground. Past either end of the track there is no neighbour, so the slope is built.
            if (end == 0 ? si > 0 && wide(si - 1) : wide(si + 1)) continue;
            const TrackFrame& f = fr[end == 0 ? sp.first : sp.last];
            const Vec3 out = end == 0 ? -f.forward : f.forward;
            ChunkAt(f.s);
            mb = &Part(groundMaterial_);
            const Vec3 l = f.position - f.right() * (f.width / 2) - f.up * 0.02f;
            const Vec3 r = f.position + f.right() * (f.width / 2) - f.up * 0.02f;
            const Vec3 lf = foot(l, out), rf = foot(r, out);
            Quad(*mb, l, r, rf, lf, out + kUp);
            // The corners, between this slope and the sides'.
            Tri(*mb, l, lf, foot(l, -f.right()), out - f.right() + kUp);
            // The side slope and the end slope leave a wedge open at each corner. A triangle from
            // the top corner to both feet fills it, facing halfway between the two.
            Tri(*mb, r, rf, foot(r, f.right()), out + f.right() + kUp);
        }
    }
    chunk_ = -1;
}

// Stands the road on pairs of legs joined by a crossbeam. Gaps have nothing to hold up, and moving
// or tilting pieces would leave fixed legs behind.
void TrackScenery::Supports() {
    const auto& spans = path_.spans();
    const auto& pieces = path_.layout().pieces;
    for (size_t si = 0; si < spans.size(); ++si) {
        const PieceSpan& sp = spans[si];
        const PieceKind kind = si == 0 ? PieceKind::Straight : pieces[si - 1].kind;
        if (kind == PieceKind::Gap || kind == PieceKind::Moving || kind == PieceKind::Tilting) continue;
        const float len = sp.s1 - sp.s0;
        // Supports are about 16 m apart, evenly spread over the span: 40 m rounds to 3 intervals
        // of 13.3 m, and a short span still gets 1.
        const int n = std::max(1, static_cast<int>(std::round(len / 16)));
        for (int k = 0; k <= n; ++k) {
            if (k == 0 && si > 0) continue;  // the previous piece's last support stands here
            const TrackFrame f = path_.At(sp.s0 + len * static_cast<float>(k) / static_cast<float>(n));
            // Skips road leaning more than about 37 degrees from level, as on the sides and top of
            // a loop, and open ground, which has the slopes from Skirts.
            if (f.up.y < 0.8f || f.width > kOpenGround) continue;
            ChunkAt(f.s);
            MeshBuilder& mb = Part("Pillar", true);
            const Vec3 top = f.position - f.up * TrackRoadBuilder::kThickness;
            const float h = top.y - groundY_;
            // Below 1 m there is hardly room for legs under the 0.8 m beam.
            if (h < 1) continue;
            const Vec3 Z = Flat(f.forward), X = glm::cross(kUp, Z);
            const float half = f.width / 2;
            // The beam hangs from the underside of the slab. For a road 10 m wide it is 8 m long,
            // with the legs 2.25 m either side of the centre.
            Box(mb, top - kUp * 0.4f, X, kUp, Z, Vec3(half * 0.8f, 0.4f, 0.7f));
            const float xs[2] = {-half * 0.45f, half * 0.45f};
            for (float x : xs) {
                const Vec3 foot(top.x + X.x * x, groundY_, top.z + X.z * x);
                // The legs end at the underside of the beam: with 10 m under the road they are 9.2
                // m tall and centred 4.6 m up.
                Box(mb, foot + kUp * ((h - 0.8f) / 2), X, kUp, Z, Vec3(0.6f, (h - 0.8f) / 2, 0.6f));
            }
        }
    }
    chunk_ = -1;
}

// Lays a square of ground around the track, then patches or craters over it. The square reaches at
// least 1500 m past the bounds on every side: a track of 600 by 200 m gets a square of 3600 m in
// cells of 300 m.
void TrackScenery::Ground() {
    const Vec3 c((lo_.x + hi_.x) / 2, groundY_, (lo_.z + hi_.z) / 2);
    const float size = std::max(hi_.x - lo_.x, hi_.z - lo_.z) + 3000;
    MeshBuilder& g = Part(groundMaterial_);
    constexpr int kCells = 12;
    const float cell = size / kCells;
    for (int i = 0; i < kCells; ++i)
        for (int k = 0; k < kCells; ++k) {
            const Vec3 a = c + Vec3(-size / 2 + cell * static_cast<float>(i), 0, -size / 2 + cell * static_cast<float>(k));
            Quad(g, a, a + Vec3(cell, 0, 0), a + Vec3(cell, 0, cell), a + Vec3(0, 0, cell), kUp);
        }
    // A theme with an empty patch name keeps plain ground, and without patches there are no
    // craters either.
    if (!*theme_.patches) return;
    // Patches of another surface (sand in the grass, rock in the sand, dark craters in the dust).
    SceneryRandom rng(seed_ ^ 0x51a7u);
    const bool craters = std::string(theme_.name) == "moon";
    MeshBuilder& p = Part(theme_.patches);
    const float reach = 350;
    for (int n = 0; n < 48; ++n) {
        // Patches float 12 cm over the ground so that the two surfaces don't fight for the same
        // depth.
        const Vec3 at(rng.Range(lo_.x - reach, hi_.x + reach), groundY_ + 0.12f, rng.Range(lo_.z - reach, hi_.z + reach));
        const float r = rng.Range(8, craters ? 45.0f : 30.0f);
        constexpr int kSides = 11;
        Vec3 ring[kSides];
        for (int k = 0; k < kSides; ++k) {
            const float th = kTwoPi * static_cast<float>(k) / kSides;
            // Each corner gets its own distance, from 0.7 to 1.15 of r, which makes the outline
            // irregular. The ring is kept because the rim below needs the same corners.
            ring[k] = at + Vec3(std::sin(th), 0, std::cos(th)) * (r * rng.Range(0.7f, 1.15f));
        }
        for (int k = 0; k < kSides; ++k) {
            Tri(p, at, ring[k], ring[(k + 1) % kSides], kUp);
            if (!craters) continue;
            // A crater's raised rim, lit on one side and shaded on the other.
            const Vec3 o0 = at + (ring[k] - at) * 1.35f + Vec3(0, -0.12f, 0);
            const Vec3 o1 = at + (ring[(k + 1) % kSides] - at) * 1.35f + Vec3(0, -0.12f, 0);
            const Vec3 lift(0, r * 0.08f, 0);
            // The inner wall rises from the ground at the edge of the patch to 8% of the radius,
            // 3.6 m for the largest crater. The next quad falls away outside it to the ground at
            // 1.35 times the distance. Both go into the ground's mesh, so the rim looks like the
            // ground and not like the crater floor.
            Quad(g, ring[k] - Vec3(0, 0.12f, 0), ring[(k + 1) % kSides] - Vec3(0, 0.12f, 0),
                 ring[(k + 1) % kSides] + lift, ring[k] + lift, at - ring[k] + kUp * r);
            Quad(g, ring[k] + lift, ring[(k + 1) % kSides] + lift, o1, o0, ring[k] - at + kUp * r);
        }
    }
}

void TrackScenery::Hills() {
    // Each step mixes its own number into the seed, so more draws in one step leave the others as
    // they were. The two noises take the first eight draws, height before shape.
    SceneryRandom rng(seed_ ^ 0x4111u);
    const RingNoise height(rng), shape(rng);
    const Vec3 c((lo_.x + hi_.x) / 2, groundY_, (lo_.z + hi_.z) / 2);
    // An ellipse round the track's bounds, its long axis along the track's.
    const float ax = (hi_.x - lo_.x) / 2 * 1.42f + 280, az = (hi_.z - lo_.z) / 2 * 1.42f + 280;
    // A point on the ellipse, `out` metres beyond it and `up` metres over the ground. The factor
    // 1.42 is just over the square root of 2, so the ellipse passes outside the corners of the
    // bounds even before the 280 m are added: a track 1000 m long gets a half axis of 990 m.
    auto at = [&](float th, float out, float up) {
        return c + Vec3(std::sin(th) * (ax + out), up, std::cos(th) * (az + out));
    };
    constexpr int kSegments = 120;
    if (!*theme_.hills) {
        // A city's skyline instead: blocks of towers along the ring, facing in.
        MeshBuilder& mb = Part("Skyline");
        // 180 towers, one every 2 degrees. With the noise in 0..1, heights run from 0.3 to 1.2
        // times the theme's hill height.
        for (int k = 0; k < kSegments * 3 / 2; ++k) {
            const float th = kTwoPi * static_cast<float>(k) / (kSegments * 3 / 2);
            const float h = theme_.hillHeight * (0.3f + 0.9f * height(th) * rng.Range(0.5f, 1.0f));
            const Vec3 base = at(th, rng.Range(0, 60), 0);
            const float yaw = std::atan2(base.x - c.x, base.z - c.z);
            UprightBox(mb, base + kUp * (h / 2), yaw, Vec3(rng.Range(8, 15), h / 2, rng.Range(8, 14)));
        }
        return;
    }
    MeshBuilder& mb = Part(theme_.hills);
    // Foot, shoulder, crest and the far side, in metres outward and shares of the height.
    const float out[5] = {-10, 70, 150, 240, 420};
    // The first row lies a full hill height under the ground, so the hills rise out of it without
    // a visible lower edge.
    const float up[5] = {-1, 0.45f, 1.0f, 0.7f, 0.2f};
    for (int k = 0; k < kSegments; ++k) {
        const float t0 = kTwoPi * static_cast<float>(k) / kSegments, t1 = kTwoPi * static_cast<float>(k + 1) / kSegments;
        const float h0 = theme_.hillHeight * (0.25f + 0.75f * height(t0)), h1 = theme_.hillHeight * (0.25f + 0.75f * height(t1));
        // Moves a whole cross-section outwards by 0 to 40 m, so the ridge wanders instead of
        // following a perfect ellipse. Neighbouring segments work out the same value at their
        // shared angle and therefore meet.
        const float s0 = 40 * shape(t0), s1 = 40 * shape(t1);
        for (int r = 0; r < 4; ++r)
            Quad(mb, at(t0, out[r] + s0, up[r] * h0), at(t1, out[r] + s1, up[r] * h1),
                 at(t1, out[r + 1] + s1, up[r + 1] * h1), at(t0, out[r + 1] + s0, up[r + 1] * h0), kUp, {0, 0},
                 {1, 1});
    }
}

void TrackScenery::Thing(const ScatterSpot& s) {
    // Seeded from the position, so a thing keeps its shape however many others are built before
    // it. The step through a signed integer matters: converting a negative float straight to
    // unsigned is undefined.
    SceneryRandom rng(static_cast<uint32_t>(static_cast<int32_t>(s.position.x * 131 + s.position.z * 17)) ^ seed_);
    const float k = s.scale;
    const Vec3 p = s.position;
    const float yaw = glm::radians(s.yaw);
    switch (s.kind) {
        case SceneryKind::Pine: {
            // The trunk needs no cap: it ends at 3 m, inside the lowest cone, which starts at 2.2
            // m.
            Prism(Part("Bark"), p, 0.45f * k, 0.3f * k, 3 * k, 5, yaw, false);
            MeshBuilder& n = Part("Needles");
            const float base[3] = {2.2f, 4.6f, 6.8f}, r[3] = {3.2f, 2.5f, 1.7f}, h[3] = {4.0f, 3.6f, 3.2f};
            // Each cone starts below the tip of the one before (the first spans 2.2 to 6.2 m, the
            // second 4.6 to 8.2), so no gap shows. Turning each by one radian keeps their edges
            // from lining up.
            for (int i = 0; i < 3; ++i) Prism(n, p + kUp * (base[i] * k), r[i] * k, 0, h[i] * k, 6, yaw + static_cast<float>(i));
            return;
        }
        case SceneryKind::Broadleaf:
            Prism(Part("Bark"), p, 0.5f * k, 0.35f * k, 4 * k, 6, yaw);
            // The canopy is centred at 6 m and reaches about 3 m down, so it swallows the top of
            // the 4 m trunk.
            Blob(Part("Leaves"), p + kUp * (6 * k), Vec3(3.4f, 3.0f, 3.4f) * k, rng, 7, 4, 0.22f);
            return;
        case SceneryKind::Cactus: {
            MeshBuilder& c = Part("Cactus");
            Prism(c, p, 0.55f * k, 0.5f * k, 6 * k, 8, yaw);
            const Vec3 side(std::cos(yaw), 0, -std::sin(yaw));
            // Each arm is a short bar that starts inside the trunk and a post rising from its
            // outer end. The bar spans 0.4 to 1.6 from the middle, and the trunk is about 0.5
            // thick there. The two arms sit at different heights.
            for (float dir : {-1.0f, 1.0f}) {
                const float at = (dir < 0 ? 2.2f : 3.0f) * k;
                UprightBox(c, p + side * (dir * 1.0f * k) + kUp * at, yaw, Vec3(0.6f * k, 0.3f * k, 0.32f * k));
                Prism(c, p + side * (dir * 1.5f * k) + kUp * (at - 0.2f * k), 0.35f * k, 0.32f * k, 2.4f * k, 6, yaw);
            }
            return;
        }
        case SceneryKind::Bush:
            // Bushes, rocks and boulders are centred lower than their vertical radius, so their
            // undersides are buried and they seem to sit in the ground.
            Blob(Part("DryBush"), p + kUp * (0.6f * k), Vec3(1.6f, 1.0f, 1.6f) * k, rng, 6, 3, 0.3f);
            return;
        case SceneryKind::Rock:
            Blob(Part("Rock"), p + kUp * (0.3f * k), Vec3(1.6f, 1.1f, 1.3f) * k, rng, 5, 3, 0.35f);
            return;
        case SceneryKind::Boulder:
            Blob(Part("Rock"), p + kUp * (0.8f * k), Vec3(4.0f, 2.8f, 3.2f) * k, rng, 6, 3, 0.3f);
            return;
        case SceneryKind::Building: {
            const float h = rng.Range(12, 45) * k;
            UprightBox(Part("Building"), p + kUp * (h / 2), yaw, Vec3(rng.Range(6, 12) * k, h / 2, rng.Range(6, 12) * k));
            return;
        }
        case SceneryKind::LampPost: {
            // Lamp posts ignore the scale. The lamp, 0.4 m high and centred at 9.2 m, rests on the
            // top of the 9 m pole.
            Prism(Part("Steel"), p, 0.2f, 0.15f, 9, 6);
            UprightBox(Part("Lamp"), p + kUp * 9.2f, yaw, Vec3(0.9f, 0.2f, 0.4f));
            return;
        }
    }
}

void TrackScenery::Scattered() {
    // The theme's count is meant for 700 m of road. At 1400 m the share would be 2 but stops at
    // 1.8; at 300 m it is held up at 0.6.
    const float lengthShare = std::clamp(path_.length() / 700.0f, 0.6f, 1.8f);
    const int count = static_cast<int>(static_cast<float>(theme_.scatterCount) * lengthShare);
    TrackScatter scatter(path_, groundY_);
    for (const ScatterSpot& s : scatter.Scatter(seed_, count, theme_.scatter, 130)) {
        // Set before Thing, because Part reads it: a spot joins the chunk of the road point it
        // stands beside, however far off it is.
        chunk_ = static_cast<int>(s.s / kChunk);
        Thing(s);
    }
    chunk_ = -1;
}

// Looks for room for a prop at s metres from the start, on the right for side 1 and the left for
// -1. It moves outwards from the keep-off line in 20 steps of 4 m, since another part of the road
// may be near. On success `facing` points level towards the road; on failure it isn't set and `at`
// holds the last place tried.
bool TrackScenery::PropSpot(float s, float side, float radius, Vec3& at, Vec3& facing) const {
    const TrackFrame f = path_.At(path_.startS() + s);
    const Vec3 right = Flat(f.right());
    TrackScatter scatter(path_, groundY_);
    for (float extra = 2; extra < 80; extra += 4) {
        at = Vec3(f.position.x, groundY_, f.position.z) + right * (side * (TrackScatter::KeepOff(f, radius) + extra));
        if (scatter.Clear(at.x, at.z, radius)) {
            facing = -right * side;
            return true;
        }
    }
    return false;
}

void TrackScenery::Props() {
    enum Prop { Stand, Flags, Tents, Crane, Lights, Domes };
    struct Placed {
        Prop prop;
        float s;  // metres from the start; negative: from the finish
        float side;
    };
    const std::string theme = theme_.name;
    std::vector<Placed> list;
    if (theme == "desert") list = {{Tents, 25, -1}, {Flags, 5, 1}, {Crane, -20, 1}, {Tents, -40, -1}};
    else if (theme == "moon") list = {{Lights, 15, 1}, {Lights, 15, -1}, {Domes, 70, -1}, {Crane, -30, 1}, {Lights, -10, -1}};
    else if (theme == "night") list = {{Stand, 30, 1}, {Lights, 5, -1}, {Lights, 90, 1}, {Crane, -30, -1}, {Flags, -5, 1}};
    else list = {{Stand, 30, 1}, {Flags, 5, -1}, {Tents, -40, -1}, {Flags, -5, 1}};
    const float finish = path_.finishS() - path_.startS();
    for (const Placed& pl : list) {
        // Negative places count back from the finish: -20 on a 500 m course is 480. The clamp
        // keeps a place on the course when the track is shorter than the list expects.
        const float s = std::clamp(pl.s >= 0 ? pl.s : finish + pl.s, 0.0f, finish);
        Vec3 at, face;
        const float radius = pl.prop == Crane ? 18.0f : 24.0f;
        // A prop without room is left out, so a cramped track may show fewer than its list names.
        if (!PropSpot(s, pl.side, radius, at, face)) continue;
        // Local axes: x along the road, z away from it.
        const Vec3 Z = -face, X = glm::cross(kUp, Z);
        // Gives UprightBox the same axes as X and Z here, so pieces built either way line up.
        const float yaw = std::atan2(Z.x, Z.z);
        switch (pl.prop) {
            case Stand: {
                MeshBuilder& mb = Part("Stand", true);
                // Seven steps, each a solid block from the ground up, 1.6 m deep and 1.5 m higher
                // than the one in front: 3 m at the road, 12 m at the back.
                for (int k = 0; k < 7; ++k) {
                    const float h = 3 + 1.5f * static_cast<float>(k);
                    Box(mb, at + Z * (1.6f * static_cast<float>(k) + 0.8f) + kUp * (h / 2), X, kUp, Z, Vec3(20, h / 2, 0.8f));
                }
                MeshBuilder& steel = Part("Steel");
                Box(steel, at + Z * 5.6f + kUp * 17.0f, X, kUp, Z, Vec3(21, 0.3f, 6.5f));
                for (float x : {-19.0f, 0.0f, 19.0f}) Prism(steel, at + X * x + Z * 11.4f, 0.3f, 0.3f, 17, 6);
                break;
            }
            case Flags:
                for (int k = 0; k < 5; ++k) {
                    const Vec3 pole = at + X * (static_cast<float>(k) * 7 - 14);
                    Prism(Part("Steel"), pole, 0.14f, 0.1f, 16, 6);
                    // The cloth hangs between 13.2 and 15.8 m, just under the top of the 16 m
                    // pole, and all five fly the same way along the road.
                    const Vec3 a = pole + kUp * 13.2f, b = pole + kUp * 15.8f, along = X * 4.0f;
                    Quad(Part(k % 2 ? "FlagA" : "FlagB"), a, a + along, b + along, b, face);
                }
                break;
            case Tents:
                for (int k = 0; k < 3; ++k) {
                    MeshBuilder& mb = Part("Canvas");
                    const Vec3 c = at + X * (static_cast<float>(k) * 11 - 11) + Z * (static_cast<float>(k % 2) * 4);
                    UprightBox(mb, c + kUp * 0.9f, yaw, Vec3(3.5f, 0.9f, 3.5f));
                    const Vec3 apex = c + kUp * 5.5f;
                    const Vec3 corner[4] = {c + X * 3.5f + Z * 3.5f + kUp * 1.8f, c - X * 3.5f + Z * 3.5f + kUp * 1.8f,
                                            c - X * 3.5f - Z * 3.5f + kUp * 1.8f, c + X * 3.5f - Z * 3.5f + kUp * 1.8f};
                    // The roof starts at 1.8 m, the top of the walls. The middle of each edge seen
                    // from the tent's foot points outwards and up, which is enough to turn the
                    // triangle the right way.
                    for (int i = 0; i < 4; ++i) Tri(mb, corner[i], corner[(i + 1) % 4], apex, (corner[i] + corner[(i + 1) % 4]) * 0.5f - c);
                }
                break;
            case Crane: {
                MeshBuilder& mb = Part("CraneYellow");
                Box(mb, at + kUp * 21.0f, X, kUp, Z, Vec3(1.1f, 21, 1.1f));
                Box(mb, at + kUp * 42.8f + X * 12.0f, X, kUp, Z, Vec3(17, 0.7f, 0.7f));
                Box(mb, at + kUp * 44.5f, X, kUp, Z, Vec3(0.5f, 1.8f, 0.5f));
                Box(Part("Pillar", true), at + kUp * 41.2f - X * 8.0f, X, kUp, Z, Vec3(1.8f, 1.6f, 1.4f));
                // The cable runs from 25.8 m, the top of the load below, to 42.2 m, just inside
                // the arm, whose underside is at 42.1. Changing the height of one means moving the
                // others.
                Box(Part("Steel"), at + kUp * 34.0f + X * 24.0f, X, kUp, Z, Vec3(0.06f, 8.2f, 0.06f));
                Box(Part("Pillar", true), at + kUp * 25.2f + X * 24.0f, X, kUp, Z, Vec3(1.2f, 0.6f, 1.2f));
                break;
            }
            case Lights:
                for (float x : {-12.0f, 12.0f}) {
                    const Vec3 base = at + X * x;
                    Box(Part("Steel"), base + kUp * 14.0f, X, kUp, Z, Vec3(0.45f, 14, 0.45f));
                    // The panel is shifted towards the road, so it hangs on the front of the pole.
                    Box(Part("Lamp"), base + kUp * 28.6f - Z * 0.5f, X, kUp, Z, Vec3(3, 1.5f, 0.3f));
                }
                break;
            case Domes:
                for (int k = 0; k < 2; ++k) {
                    MeshBuilder& mb = Part("Dome");
                    const Vec3 c = at + X * (static_cast<float>(k) * 20 - 10);
                    // Four stacked prisms, each starting at the height and radius where the one
                    // below ends (8, 7.6, 6, 3.5, then a point), make a round outline 8.2 m high.
                    Prism(mb, c, 8, 7.6f, 2.5f, 12);
                    Prism(mb, c + kUp * 2.5f, 7.6f, 6.0f, 2.5f, 12);
                    Prism(mb, c + kUp * 5.0f, 6.0f, 3.5f, 2.0f, 12);
                    Prism(mb, c + kUp * 7.0f, 3.5f, 0, 1.2f, 12);
                }
                break;
        }
    }
}

void TrackScenery::Clouds() {
    if (!theme_.clouds) return;
    SceneryRandom rng(seed_ ^ 0xc10du);
    MeshBuilder& mb = Part(theme_.night ? "CloudNight" : "Cloud");
    const Vec3 c((lo_.x + hi_.x) / 2, 0, (lo_.z + hi_.z) / 2);
    const float ax = (hi_.x - lo_.x) / 2 + 600, az = (hi_.z - lo_.z) / 2 + 600;
    for (int n = 0; n < 18; ++n) {
        const Vec3 at(c.x + rng.Range(-ax, ax), groundY_ + rng.Range(150, 230), c.z + rng.Range(-az, az));
        // Unit stays below 1, so this gives 3, 4 or 5 puffs, which overlap into one cloud.
        const int puffs = 3 + static_cast<int>(rng.Unit() * 3);
        for (int k = 0; k < puffs; ++k) {
            const Vec3 off(rng.Range(-35, 35), rng.Range(-3, 5), rng.Range(-20, 20));
            const Vec3 radii(rng.Range(18, 34), rng.Range(7, 12), rng.Range(14, 24));
            Blob(mb, at + off, radii, rng, 6, 3, 0.12f);
        }
    }
}

json TrackScenery::Build() {
    Markings();
    Skirts();
    Supports();
    Ground();
    Hills();
    Scattered();
    Props();
    Clouds();
    json kids = json::array();
    size_t triangles = 0;
    for (auto& [key, part] : parts_) {
        // The entry finds its mesh by this name, so the same string must go to Register and into
        // the entry.
        const std::string name = "Scenery/" + label_ + "/" + key;
        auto mesh = part.builder->Finish();
        triangles += mesh->triangleCount();
        MeshLibrary::Register(name, mesh);
        kids.push_back(tj::Node(key, json::array({{{"type", "MeshRenderer"},
                                                        {"mesh", name},
                                                        {"material", part.material},
                                                        {"castShadows", part.shadows},
                                                        // Shadow lookups over the whole ground would cost the most.
                                                        {"receiveShadows", part.shadows}}})));
    }
    Log::Info("track " + label_ + ": scenery of theme " + theme_.name + ", " + std::to_string(kids.size()) + " meshes, " +
              std::to_string(triangles) + " triangles");
    // Finished builders are dropped, so another Build starts from empty meshes instead of adding
    // to these.
    parts_.clear();
    return tj::Node("Scenery", json::array(), std::move(kids));
}

}  // namespace st
