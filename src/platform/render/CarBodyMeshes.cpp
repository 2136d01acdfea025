/*
 * Turns a table of body styles into low-poly meshes and answers questions about the resulting
 * surface. Build looks a style up by name, hands its stations, glasshouse and blocks to helpers
 * that append faces to a MeshBuilder, and finishes six meshes. SectionAt interpolates the same
 * stations and TopAt adds the glasshouse, so decorations placed through them follow the drawn
 * shape; a change to the proportions in Outline or AddGlass must be mirrored there. The table is
 * built once, on first use, and only read afterwards. Rim stands apart and uses no style.
 */
#include "platform/render/CarBodyMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/MeshBuilder.h"

namespace st {
namespace {

// One cross-section of the lower body: underside y0, shoulder y1, half width w.
struct Station {
    // A style lists its stations in rising z: SectionAt clamps between the first and the last and
    // searches upwards.
    float z, y0, y1, w;
};

// The glasshouse: a four-sided band from the belt line to the roof, rear base/top and front
// top/base along z, half widths at its base and roof. sides = false leaves only a windscreen.
struct Greenhouse {
    // The table fills these by position, so the order of the fields matters. The hatchback's rear
    // screen climbs from z -0.48 to -0.40 and its windscreen comes down from 0.05 to 0.25.
    float zRearBase, zRearTop, zFrontTop, zFrontBase, yBase, yRoof, wBase, wRoof;
    // An open car also gets no painted roof, and TopAt ignores its windscreen.
    bool sides = true;
};

// An axis-aligned box in the normalised body space (centre, full size).
struct Block {
    Vec3 centre, size;
};

// The name is both the lookup key and the suffix of the mesh names, so it must be unique: a search
// stops at the first match. Rows may leave out the last fields, which then keep the defaults given
// here.
struct Style {
    std::string name;
    std::vector<Station> body;  // tail to nose
    Greenhouse glass;
    std::vector<Block> paint;   // fenders, panels and scoops in the body colour
    std::vector<Block> trim;    // bumpers, wings, cages in the trim colour
    // On the hatchback's nose, with y0 0.16 and y1 0.42, this default puts the lamps at 0.16 + 0.6
    // * 0.26 = 0.316.
    float lampY = 0.6f;         // where on the nose and tail the lamps sit (0 underside, 1 shoulder)
    float lampW = 0.13f, lampH = 0.06f;
};

const std::vector<Style>& AllStyles() {
    // Callers take begin() and end() from separate calls and keep references to entries, which
    // works because each call returns this one unchanging vector.
    static const std::vector<Style> styles = {
        {"hatchback",
         {{-0.5f, 0.14f, 0.58f, 0.46f}, {-0.46f, 0.1f, 0.62f, 0.48f}, {0.25f, 0.1f, 0.6f, 0.48f},
          {0.42f, 0.12f, 0.5f, 0.47f}, {0.5f, 0.16f, 0.42f, 0.44f}},
         {-0.48f, -0.40f, 0.05f, 0.25f, 0.6f, 1.0f, 0.44f, 0.38f},
         {},
         {{{0, 0.17f, 0.505f}, {0.86f, 0.1f, 0.03f}}, {{0, 0.2f, -0.505f}, {0.9f, 0.1f, 0.03f}}}},
        {"coupe",
         {{-0.5f, 0.16f, 0.55f, 0.45f}, {-0.42f, 0.1f, 0.6f, 0.48f}, {0.3f, 0.1f, 0.55f, 0.48f},
          {0.5f, 0.14f, 0.4f, 0.45f}},
         {-0.35f, -0.12f, 0.08f, 0.28f, 0.58f, 0.95f, 0.43f, 0.36f},
         {},
         {{{0, 0.6f, -0.47f}, {0.8f, 0.03f, 0.06f}}, {{0, 0.16f, 0.505f}, {0.86f, 0.08f, 0.03f}}}},
        {"muscle",
         {{-0.5f, 0.14f, 0.62f, 0.47f}, {-0.45f, 0.1f, 0.66f, 0.49f}, {0.45f, 0.1f, 0.64f, 0.49f},
          {0.5f, 0.14f, 0.6f, 0.47f}},
         {-0.32f, -0.2f, 0.0f, 0.12f, 0.65f, 0.95f, 0.44f, 0.38f},
         {{{0, 0.68f, 0.3f}, {0.28f, 0.07f, 0.22f}}},
         {{{0, 0.17f, 0.51f}, {0.96f, 0.12f, 0.04f}}, {{0, 0.17f, -0.51f}, {0.96f, 0.12f, 0.04f}},
          {{0, 0.72f, -0.46f}, {0.9f, 0.04f, 0.07f}}, {{0, 0.56f, 0.506f}, {0.5f, 0.08f, 0.02f}}},
         0.75f},
        {"pickup",
         {{-0.5f, 0.16f, 0.6f, 0.48f}, {0.35f, 0.14f, 0.6f, 0.48f}, {0.5f, 0.18f, 0.52f, 0.46f}},
         {-0.06f, -0.05f, 0.14f, 0.27f, 0.6f, 1.0f, 0.45f, 0.42f},
         {},
         {{{0, 0.601f, -0.28f}, {0.84f, 0.01f, 0.42f}}, {{0, 0.18f, 0.51f}, {0.98f, 0.14f, 0.04f}},
          {{0, 0.2f, -0.51f}, {0.98f, 0.12f, 0.04f}}, {{0, 0.5f, 0.507f}, {0.6f, 0.14f, 0.02f}}},
         0.65f},
        {"suv",
         {{-0.5f, 0.16f, 0.58f, 0.48f}, {0.4f, 0.14f, 0.58f, 0.48f}, {0.5f, 0.18f, 0.48f, 0.46f}},
         {-0.48f, -0.44f, 0.12f, 0.26f, 0.58f, 1.0f, 0.46f, 0.43f},
         {},
         {{{-0.4f, 1.02f, -0.15f}, {0.04f, 0.04f, 0.55f}}, {{0.4f, 1.02f, -0.15f}, {0.04f, 0.04f, 0.55f}},
          {{0, 0.2f, 0.51f}, {0.94f, 0.14f, 0.04f}}, {{0, 0.2f, -0.51f}, {0.94f, 0.14f, 0.04f}}},
         0.7f},
        {"sports",
         {{-0.5f, 0.14f, 0.58f, 0.47f}, {-0.35f, 0.1f, 0.62f, 0.49f}, {0.2f, 0.1f, 0.55f, 0.49f},
          {0.5f, 0.12f, 0.3f, 0.45f}},
         {-0.3f, -0.12f, 0.05f, 0.25f, 0.57f, 0.92f, 0.42f, 0.34f},
         {},
         {{{-0.32f, 0.68f, -0.45f}, {0.03f, 0.1f, 0.04f}}, {{0.32f, 0.68f, -0.45f}, {0.03f, 0.1f, 0.04f}},
          {{0, 0.74f, -0.46f}, {0.9f, 0.03f, 0.09f}}},
         0.5f},
        {"vintage",
         {{-0.5f, 0.24f, 0.52f, 0.36f}, {-0.35f, 0.2f, 0.58f, 0.38f}, {0.3f, 0.22f, 0.6f, 0.36f},
          {0.5f, 0.26f, 0.52f, 0.3f}},
         {-0.32f, -0.29f, 0.0f, 0.03f, 0.58f, 1.0f, 0.36f, 0.34f},
         {{{-0.42f, 0.42f, 0.32f}, {0.16f, 0.1f, 0.28f}}, {{0.42f, 0.42f, 0.32f}, {0.16f, 0.1f, 0.28f}},
          {{-0.42f, 0.42f, -0.32f}, {0.16f, 0.1f, 0.28f}}, {{0.42f, 0.42f, -0.32f}, {0.16f, 0.1f, 0.28f}}},
         {{{-0.42f, 0.26f, 0}, {0.14f, 0.03f, 0.38f}}, {{0.42f, 0.26f, 0}, {0.14f, 0.03f, 0.38f}},
          {{0, 0.42f, 0.505f}, {0.42f, 0.2f, 0.02f}}, {{0, 0.26f, 0.51f}, {0.9f, 0.05f, 0.04f}}},
         0.7f, 0.1f, 0.08f},
        {"buggy",
         {{-0.5f, 0.34f, 0.5f, 0.34f}, {-0.2f, 0.3f, 0.55f, 0.4f}, {0.3f, 0.3f, 0.5f, 0.4f},
          {0.5f, 0.36f, 0.42f, 0.3f}},
         {0.12f, 0.12f, 0.14f, 0.2f, 0.53f, 0.78f, 0.34f, 0.32f, false},
         {},
         // The roll cage: two hoops joined at the top.
         {{{-0.34f, 0.77f, -0.12f}, {0.04f, 0.46f, 0.04f}}, {{0.34f, 0.77f, -0.12f}, {0.04f, 0.46f, 0.04f}},
          {{-0.3f, 0.77f, 0.14f}, {0.04f, 0.46f, 0.04f}}, {{0.3f, 0.77f, 0.14f}, {0.04f, 0.46f, 0.04f}},
          {{0, 1.0f, -0.12f}, {0.72f, 0.04f, 0.04f}}, {{0, 1.0f, 0.14f}, {0.64f, 0.04f, 0.04f}},
          {{-0.32f, 1.0f, 0.01f}, {0.04f, 0.04f, 0.3f}}, {{0.32f, 1.0f, 0.01f}, {0.04f, 0.04f, 0.3f}},
          {{0, 0.3f, 0.505f}, {0.7f, 0.08f, 0.05f}}, {{0, 0.62f, -0.35f}, {0.5f, 0.12f, 0.2f}}},
         0.6f},
        {"van",
         {{-0.5f, 0.14f, 0.55f, 0.48f}, {0.42f, 0.14f, 0.55f, 0.48f}, {0.5f, 0.18f, 0.45f, 0.46f}},
         {-0.5f, -0.5f, 0.3f, 0.45f, 0.55f, 1.0f, 0.48f, 0.47f},
         // Panels over the load space's glass: only the cab has side windows.
         {{{-0.482f, 0.76f, -0.2f}, {0.02f, 0.4f, 0.58f}}, {{0.482f, 0.76f, -0.2f}, {0.02f, 0.4f, 0.58f}}},
         {{{0, 0.18f, 0.51f}, {0.96f, 0.1f, 0.04f}}, {{0, 0.18f, -0.51f}, {0.96f, 0.1f, 0.04f}},
          {{0, 0.76f, 0.12f}, {0.02f, 0.42f, 0.03f}}},
         0.7f},
        {"supercar",
         {{-0.5f, 0.12f, 0.55f, 0.48f}, {-0.3f, 0.08f, 0.6f, 0.5f}, {0.1f, 0.08f, 0.5f, 0.5f},
          {0.5f, 0.08f, 0.22f, 0.46f}},
         {-0.25f, -0.1f, 0.02f, 0.28f, 0.55f, 0.88f, 0.4f, 0.3f},
         {{{-0.465f, 0.4f, -0.15f}, {0.06f, 0.12f, 0.14f}}, {{0.465f, 0.4f, -0.15f}, {0.06f, 0.12f, 0.14f}}},
         {{{-0.3f, 0.66f, -0.44f}, {0.04f, 0.14f, 0.05f}}, {{0.3f, 0.66f, -0.44f}, {0.04f, 0.14f, 0.05f}},
          {{0, 0.75f, -0.46f}, {1.0f, 0.03f, 0.12f}}, {{0, 0.1f, 0.51f}, {0.8f, 0.05f, 0.04f}}},
         0.55f, 0.15f, 0.05f},
    };
    return styles;
}

// Quads and triangles turned to face `outward` whatever order their corners come in.
void Quad(MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, const Vec3& outward) {
    // Swapping the two corners next to p0 reverses the winding but keeps the loop round the quad;
    // swapping two neighbours would cross its edges. Only the sign of the dot product counts, so
    // outward need not be a unit vector or an exact normal.
    if (glm::dot(MeshBuilder::FaceNormal(p0, p1, p2), outward) < 0) std::swap(p1, p3);
    b.AddQuadCorners(p0, p1, p2, p3);
}

void Triangle(MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, const Vec3& outward) {
    if (glm::dot(MeshBuilder::FaceNormal(p0, p1, p2), outward) < 0) std::swap(p1, p2);
    b.AddTriangle(p0, p1, p2);
}

void AddBlock(MeshBuilder& b, const Block& k) {
    // Each face is given by its centre and two half edges. The second half edge crossed with the
    // first points out of the box on all six, so the signs below set the winding and can't be
    // changed singly.
    const Vec3 h = k.size * 0.5f;
    const Vec3& c = k.centre;
    b.AddQuad(c + Vec3(0, h.y, 0), {h.x, 0, 0}, {0, 0, h.z});
    b.AddQuad(c - Vec3(0, h.y, 0), {h.x, 0, 0}, {0, 0, -h.z});
    b.AddQuad(c + Vec3(0, 0, h.z), {-h.x, 0, 0}, {0, h.y, 0});
    b.AddQuad(c - Vec3(0, 0, h.z), {h.x, 0, 0}, {0, h.y, 0});
    b.AddQuad(c + Vec3(h.x, 0, 0), {0, 0, h.z}, {0, h.y, 0});
    b.AddQuad(c - Vec3(h.x, 0, 0), {0, 0, -h.z}, {0, h.y, 0});
}

// A station's outline, left underside round to right underside: tucked under, full width low
// on the flank, drawn in at the shoulder.
std::vector<Vec3> Outline(const Station& s) {
    // With w 0.48, y0 0.1 and y1 0.62, h is 0.52: the underside is 0.432 wide to each side, the
    // flank reaches 0.48 at y 0.282, and the shoulder comes in to about 0.413. SectionAt and
    // AddLamps repeat the 0.86, so the three must change together.
    const float h = s.y1 - s.y0;
    return {{-0.9f * s.w, s.y0, s.z},          {-s.w, s.y0 + 0.35f * h, s.z}, {-0.86f * s.w, s.y1, s.z},
            {0.86f * s.w, s.y1, s.z},          {s.w, s.y0 + 0.35f * h, s.z},  {0.9f * s.w, s.y0, s.z}};
}

// Skins the gaps between neighbouring stations with six quads each, then closes both ends. The
// list must not be empty, since front() and back() are read unconditionally.
void AddLowerBody(MeshBuilder& b, const std::vector<Station>& st) {
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const auto a = Outline(st[i]);
        const auto c = Outline(st[i + 1]);
        // A point inside the body, halfway up the first station. The direction from here to the
        // middle of a quad tells Quad which side is out.
        const Vec3 axis(0, (st[i].y0 + st[i].y1) * 0.5f, (st[i].z + st[i + 1].z) * 0.5f);
        for (size_t k = 0; k < a.size(); ++k) {
            // Wrapping round joins the last corner to the first, which makes the underside.
            const size_t n = (k + 1) % a.size();
            const Vec3 mid = (a[k] + a[n] + c[k] + c[n]) * 0.25f;
            Vec3 out = mid - axis;
            // Both points already lie midway between the stations, so this clears no more than
            // rounding.
            out.z = 0;
            Quad(b, a[k], a[n], c[n], c[k], out);
        }
    }
    // Tail and nose faces.
    for (const auto& [s, dir] : {std::pair{st.front(), -1.0f}, std::pair{st.back(), 1.0f}}) {
        const auto o = Outline(s);
        // A fan from the first corner covers the outline because it is convex: six corners give
        // four triangles.
        for (size_t k = 1; k + 1 < o.size(); ++k) Triangle(b, o[0], o[k], o[k + 1], {0, 0, dir});
    }
}

void AddGlass(MeshBuilder& b, const Greenhouse& g) {
    // The names read rear or front, base or top, then left or right. Base corners use the belt
    // line's width, top corners the roof's, so the side windows lean inwards.
    const Vec3 rbL(-g.wBase, g.yBase, g.zRearBase), rbR(g.wBase, g.yBase, g.zRearBase);
    const Vec3 rtL(-g.wRoof, g.yRoof, g.zRearTop), rtR(g.wRoof, g.yRoof, g.zRearTop);
    const Vec3 ftL(-g.wRoof, g.yRoof, g.zFrontTop), ftR(g.wRoof, g.yRoof, g.zFrontTop);
    const Vec3 fbL(-g.wBase, g.yBase, g.zFrontBase), fbR(g.wBase, g.yBase, g.zFrontBase);
    // The outward directions are rough: they need only lie on the outer side of the sloping pane
    // for Quad to pick the winding.
    Quad(b, fbL, fbR, ftR, ftL, {0, 0.3f, 1});
    if (!g.sides) {
        Quad(b, fbL, fbR, ftR, ftL, {0, -0.3f, -1});  // an open car's screen is seen from behind too
        return;
    }
    Quad(b, rbL, rbR, rtR, rtL, {0, 0.3f, -1});
    Quad(b, rbL, fbL, ftL, rtL, {-1, 0, 0});
    Quad(b, rbR, fbR, ftR, rtR, {1, 0, 0});
}

void AddRoof(MeshBuilder& b, const Greenhouse& g) {
    // The buggy ends here; what it has overhead is the roll cage among its trim blocks.
    if (!g.sides) return;
    const float y = g.yRoof + 0.004f;
    Quad(b, {-g.wRoof, y, g.zRearTop}, {g.wRoof, y, g.zRearTop}, {g.wRoof, y, g.zFrontTop},
         {-g.wRoof, y, g.zFrontTop}, {0, 1, 0});
}

// A pair of lamps on the nose (dir 1) or tail (dir -1), `out` in front of the face.
void AddLamps(MeshBuilder& b, const Style& s, float dir, float out, float grow) {
    const Station& st = dir > 0 ? s.body.back() : s.body.front();
    const float y = st.y0 + s.lampY * (st.y1 - st.y0);
    // Puts the lamp's outer edge 0.02 inside the shoulder's half width. On the hatchback's nose, w
    // 0.44 gives 0.378 - 0.065 - 0.02, about 0.293 for the centre.
    const float x = 0.86f * st.w - s.lampW * 0.5f - 0.02f;
    const float z = st.z + dir * out;
    // The growth applies to the half sizes only, so an enlarged lamp keeps the centre of the plain
    // one.
    const float hw = s.lampW * 0.5f * grow, hh = s.lampH * 0.5f * grow;
    for (float side : {-1.0f, 1.0f}) {
        const float cx = side * x;
        Quad(b, {cx - hw, y - hh, z}, {cx + hw, y - hh, z}, {cx + hw, y + hh, z}, {cx - hw, y + hh, z}, {0, 0, dir});
    }
}

}  // namespace

const std::vector<std::string>& CarBodyMeshes::Styles() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Style& s : AllStyles()) n.push_back(s.name);
        return n;
    }();
    return names;
}

const std::vector<std::string>& CarBodyMeshes::MeshKinds() {
    // Build repeats these strings as prefixes and returns its meshes in the same order, so the two
    // lists must change together.
    static const std::vector<std::string> kinds = {"CarPaint",      "CarTrim",       "CarGlass",
                                                   "CarHeadlights", "CarTaillights", "CarBrakeLights"};
    return kinds;
}

std::vector<MeshPtr> CarBodyMeshes::Build(std::string_view style) {
    // The match is exact, including case.
    auto it = std::find_if(AllStyles().begin(), AllStyles().end(), [&](const Style& s) { return s.name == style; });
    if (it == AllStyles().end()) return {};
    const Style& s = *it;
    // BodyMount cuts the style back out of the mesh name at this slash.
    const std::string tail = "/" + s.name;
    MeshBuilder paint("CarPaint" + tail), trim("CarTrim" + tail), glass("CarGlass" + tail);
    MeshBuilder head("CarHeadlights" + tail), lamps("CarTaillights" + tail), brake("CarBrakeLights" + tail);
    AddLowerBody(paint, s.body);
    // The roof belongs to the paint mesh, so it takes the body colour although its shape comes
    // from the glasshouse.
    AddRoof(paint, s.glass);
    for (const Block& k : s.paint) AddBlock(paint, k);
    for (const Block& k : s.trim) AddBlock(trim, k);
    AddGlass(glass, s.glass);
    AddLamps(head, s, 1, 0.004f, 1);
    AddLamps(lamps, s, -1, 0.004f, 1);
    // Set 0.004 further out than the tail lights and 15 percent larger, so the lit brake lamps
    // cover them instead of sharing their plane.
    AddLamps(brake, s, -1, 0.008f, 1.15f);
    return {paint.Finish(), trim.Finish(), glass.Finish(), head.Finish(), lamps.Finish(), brake.Finish()};
}

// Interpolates linearly between the two stations around z. On failure, out is left as it was.
bool CarBodyMeshes::SectionAt(std::string_view style, float z, Section& out) {
    auto it = std::find_if(AllStyles().begin(), AllStyles().end(), [&](const Style& s) { return s.name == style; });
    if (it == AllStyles().end() || it->body.empty()) return false;
    const std::vector<Station>& st = it->body;
    z = std::clamp(z, st.front().z, st.back().z);
    // Finds the segment holding z, stopping at the last one. For the hatchback at z 0 it stops at
    // 1, between the stations at -0.46 and 0.25; t is 0.46 / 0.71, about 0.65, and the shoulder
    // height about 0.607.
    size_t i = 0;
    while (i + 2 < st.size() && z > st[i + 1].z) ++i;
    const Station& a = st[i];
    // With a single station, b is the same as a and t becomes 0, which gives that station's own
    // values.
    const Station& b = st[std::min(i + 1, st.size() - 1)];
    const float t = b.z > a.z ? (z - a.z) / (b.z - a.z) : 0.0f;
    const float w = a.w + (b.w - a.w) * t;
    out.y0 = a.y0 + (b.y0 - a.y0) * t;
    out.y1 = a.y1 + (b.y1 - a.y1) * t;
    out.flank = w;
    out.shoulder = 0.86f * w;  // as Outline draws it in
    return true;
}

// Takes the higher of the lower body and the glasshouse at the point. Paint and trim blocks are
// not counted, so on the muscle car's bonnet scoop the answer is the height of the body beneath
// it.
float CarBodyMeshes::TopAt(std::string_view style, float x, float z) {
    Section s;
    if (!SectionAt(style, z, s)) return -1;
    // Past the shoulder the height drops by as much as x goes beyond it, a 45 degree slope
    // standing in for the flank.
    float top = std::fabs(x) <= s.shoulder ? s.y1 : s.y1 - (std::fabs(x) - s.shoulder);
    // Dereferenced without a check because SectionAt has already found the style.
    const Style& st = *std::find_if(AllStyles().begin(), AllStyles().end(), [&](const Style& c) { return c.name == style; });
    const Greenhouse& g = st.glass;
    // Outside the glasshouse's footprint at the belt line, only the lower body counts.
    if (!g.sides || z < g.zRearBase || z > g.zFrontBase || std::fabs(x) > g.wBase) return top;
    // Up the rear screen, along the roof, down the windscreen...
    float y = g.yRoof;
    if (z < g.zRearTop && g.zRearTop > g.zRearBase) y = g.yBase + (g.yRoof - g.yBase) * (z - g.zRearBase) / (g.zRearTop - g.zRearBase);
    if (z > g.zFrontTop && g.zFrontBase > g.zFrontTop)
        y = g.yRoof + (g.yBase - g.yRoof) * (z - g.zFrontTop) / (g.zFrontBase - g.zFrontTop);
    // ... and in from the windows, which lean in from the belt line to the roof.
    if (std::fabs(x) > g.wRoof && g.wBase > g.wRoof)
        y = std::min(y, g.yBase + (g.yRoof - g.yBase) * (g.wBase - std::fabs(x)) / (g.wBase - g.wRoof));
    // The belt line can lie a little below the shoulder, as in the middle of the hatchback (0.6
    // against about 0.607), so the glass near its foot may be hidden inside the body.
    return std::max(top, y);
}

MeshPtr CarBodyMeshes::Rim(int spokes, int segments) {
    // Smaller counts are raised, not refused: at least two spokes and six segments.
    spokes = std::max(spokes, 2);
    segments = std::max(segments, 6);
    MeshBuilder b("CarRim");
    // Seen on either face (y +1 and -1, like the cylinder's caps): an outer ring, a hub and
    // spokes between them; the tyre shows through the gaps.
    const float outer = 0.5f, ring = 0.4f, hub = 0.13f, half = 0.09f;
    for (float y : {1.0f, -1.0f}) {
        const Vec3 n(0, y, 0);
        // Angle 0 points to +z and grows towards -x. Both faces use the same corners and leave the
        // winding to n.
        auto at = [&](float t, float r) { return Vec3(-std::sin(t) * r, y, std::cos(t) * r); };
        for (int i = 0; i < segments; ++i) {
            const float t0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            const float t1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
            Quad(b, at(t0, ring), at(t1, ring), at(t1, outer), at(t0, outer), n);
            // The hub is a closed disc, fanned from the centre in the same steps as the ring.
            Triangle(b, Vec3(0, y, 0), at(t0, hub), at(t1, hub), n);
        }
        for (int i = 0; i < spokes; ++i) {
            const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(spokes);
            // d runs along the spoke, and side is at right angles to it within the face.
            const Vec3 d(-std::sin(t), 0, std::cos(t)), side(d.z, 0, -d.x);
            const Vec3 c(0, y, 0);
            // Each spoke narrows outwards, from 0.18 wide at the hub to 0.126 where it meets the
            // ring.
            Quad(b, c + d * hub - side * half, c + d * hub + side * half, c + d * ring + side * half * 0.7f,
                 c + d * ring - side * half * 0.7f, n);
        }
    }
    return b.Finish();
}

}  // namespace st
