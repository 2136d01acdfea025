/*
 * Generates the primitive meshes through MeshBuilder. Flat-sided shapes are lists of quads and
 * triangles, while round ones describe a profile as rings from the bottom up and let Revolve sweep
 * it around y, with Cap closing the cylinder's open ends. Revolve and Cap share a position list
 * that must run in step with the builder's vertices, because Tri uses the same index for both. Too
 * small segment, ring and cell counts are raised to the least that still gives a solid or a
 * surface.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <iterator>
#include <vector>

#include "platform/render/MeshBuilder.h"

namespace st {
namespace {

// Adds triangle (a, b, c) of a smooth surface, turned so that its front faces `outward`.
void Tri(MeshBuilder& b, const std::vector<Vec3>& pos, uint32_t i, uint32_t j, uint32_t k, const Vec3& outward) {
    // Callers need not think about winding: if the front normal opposes the outward direction, two
    // corners trade places, which reverses the turning sense without moving anything.
    if (glm::dot(MeshBuilder::FaceNormal(pos[i], pos[j], pos[k]), outward) < 0) std::swap(j, k);
    b.AddIndices(i, j, k);
}

// A surface of revolution around y: rings of (height, radius, normal y, normal radial), each
// ring `segments` + 1 vertices (the seam is doubled for the texture).
struct Ring {
    // Brace-initialised in this order throughout, so reordering the fields would silently change
    // every shape. The last one is the texture coordinate along the profile.
    float y, radius, ny, nr, v;
};

void Revolve(MeshBuilder& b, const std::vector<Ring>& rings, int segments, std::vector<Vec3>& pos) {
    // Indices start after what pos already holds. This matches the mesh only while every AddVertex
    // is paired with a push_back on pos.
    const uint32_t base = static_cast<uint32_t>(pos.size());
    for (const Ring& r : rings)
        for (int i = 0; i <= segments; ++i) {
            const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            // Going round to -x from +z reads left to right when seen from outside.
            const Vec3 dir(-std::sin(t), 0, std::cos(t));
            const Vec3 p = dir * r.radius + Vec3(0, r.y, 0);
            Vec3 n = dir * r.nr + Vec3(0, r.ny, 0);
            // Ring normals need not have unit length. A zero one cannot be normalised and becomes
            // straight up or down.
            n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, r.ny >= 0 ? 1 : -1, 0);
            b.AddVertex(p, n, {static_cast<float>(i) / static_cast<float>(segments), r.v});
            pos.push_back(p);
        }
    // A ring has one vertex more than it has segments: with 24 segments the stride is 25, and
    // vertex a + 25 lies directly above a on the next ring.
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (size_t j = 0; j + 1 < rings.size(); ++j)
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
            const uint32_t c = a + stride;
            // The outward direction is taken at the middle of the cell, half a segment on and
            // averaged between both rings, so it suits both of the cell's triangles.
            const float t = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
            const float ny = (rings[j].ny + rings[j + 1].ny) * 0.5f;
            const float nr = (rings[j].nr + rings[j + 1].nr) * 0.5f;
            const Vec3 outward = Vec3(-std::sin(t), 0, std::cos(t)) * nr + Vec3(0, ny, 0);
            // Degenerate triangles at the poles are skipped.
            if (rings[j].radius > 0) Tri(b, pos, a, a + 1, c + 1, outward);
            // This triangle has two corners on the upper ring, so it collapses when that ring is a
            // pole; the one before it has two on the lower ring. The test needs a radius of
            // exactly 0.
            if (rings[j + 1].radius > 0) Tri(b, pos, a, c + 1, c, outward);
        }
}

// A flat disc as a fan around a centre vertex. The rim repeats the positions of the side's end
// ring with vertical normals, because sharing those vertices would round off the shading at the
// edge.
void Cap(MeshBuilder& b, float y, float radius, int segments, bool top, std::vector<Vec3>& pos) {
    const Vec3 n(0, top ? 1 : -1, 0);
    const uint32_t centre = b.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    pos.push_back({0, y, 0});
    const uint32_t first = static_cast<uint32_t>(pos.size());
    for (int i = 0; i <= segments; ++i) {
        const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 p(-std::sin(t) * radius, y, std::cos(t) * radius);
        // The bottom's v runs the other way, so the texture is not mirrored when seen from below.
        b.AddVertex(p, n, {0.5f - std::sin(t) * 0.5f, 0.5f + std::cos(t) * (top ? 0.5f : -0.5f)});
        pos.push_back(p);
    }
    for (int i = 0; i < segments; ++i)
        Tri(b, pos, centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i) + 1, n);
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box() {
    MeshBuilder b("Box");
    const float h = 0.5f;
    b.AddQuad({0, h, 0}, {h, 0, 0}, {0, 0, h});    // top
    b.AddQuad({0, -h, 0}, {h, 0, 0}, {0, 0, -h});  // bottom
    b.AddQuad({0, 0, h}, {-h, 0, 0}, {0, h, 0});   // front (+z)
    b.AddQuad({0, 0, -h}, {h, 0, 0}, {0, h, 0});   // back (-z)
    b.AddQuad({h, 0, 0}, {0, 0, h}, {0, h, 0});    // right (+x)
    b.AddQuad({-h, 0, 0}, {0, 0, -h}, {0, h, 0});  // left (-x)
    return b.Finish();
}

std::shared_ptr<Mesh> MeshFactory::Wedge() {
    MeshBuilder b("Wedge");
    const float h = 0.5f;
    b.AddQuad({0, -h, 0}, {h, 0, 0}, {0, 0, -h});  // bottom
    b.AddQuad({0, 0, h}, {-h, 0, 0}, {0, h, 0});   // back wall at +z
    // The slope: bottom edge at the front, top edge at the back; textures run up the ramp.
    b.AddQuadCorners({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h});
    // Sides, seen from outside.
    b.AddTriangle({h, -h, -h}, {h, -h, h}, {h, h, h}, {0, 0}, {1, 0}, {1, 1});
    // Seen from this side the tall edge is on the left, so the top corner takes u = 0 where the
    // right side has u = 1.
    b.AddTriangle({-h, -h, h}, {-h, -h, -h}, {-h, h, h}, {0, 0}, {1, 0}, {0, 1});
    return b.Finish();
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b("Cylinder");
    std::vector<Vec3> pos;
    // Two rings with purely radial normals make the side: heights -1 and 1, radius 0.5.
    Revolve(b, {{-1, 0.5f, 0, 1, 0}, {1, 0.5f, 0, 1, 1}}, segments, pos);
    Cap(b, 1, 0.5f, segments, true, pos);
    Cap(b, -1, 0.5f, segments, false, pos);
    return b.Finish();
}

std::shared_ptr<Mesh> MeshFactory::Flame(int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b("Flame");
    // The profile from the base up: height and radius.
    const Vec2 profile[] = {{-0.12f, 0.0f}, {-0.08f, 0.3f}, {0.0f, 0.45f}, {0.12f, 0.5f}, {0.35f, 0.4f},
                            {0.6f, 0.24f},  {0.85f, 0.08f}, {1.0f, 0.0f}};
    constexpr int n = static_cast<int>(std::size(profile));
    std::vector<Ring> rs;
    for (int i = 0; i < n; ++i) {
        // The normal is square to the profile: from the neighbours' slope.
        const Vec2 a = profile[std::max(i - 1, 0)], c = profile[std::min(i + 1, n - 1)];
        const Vec2 along = glm::normalize(c - a);
        // Turning the slope (height, radius) by a right angle gives the normal. At the widest ring
        // the neighbours differ by (0.35, -0.05), normalised to about (0.99, -0.14), so the normal
        // is 0.14 up and 0.99 outward. The two tips point straight down and up.
        const float ny = i == 0 ? -1.0f : (i == n - 1 ? 1.0f : -along.y), nr = i == 0 || i == n - 1 ? 0.0f : along.x;
        rs.push_back({profile[i].x, profile[i].y, ny, nr, static_cast<float>(i) / static_cast<float>(n - 1)});
    }
    std::vector<Vec3> pos;
    Revolve(b, rs, segments, pos);
    return b.Finish();
}

std::shared_ptr<Mesh> MeshFactory::Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshBuilder b("Sphere");
    std::vector<Ring> rs;
    for (int j = 0; j <= rings; ++j) {
        const float phi = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(j) / static_cast<float>(rings);
        // The poles are set to 0 outright, since the cosine of a rounded half pi need not be
        // exactly 0 and Revolve would then keep the sliver triangles.
        const float r = (j == 0 || j == rings) ? 0.0f : std::cos(phi) * 0.5f;
        rs.push_back({std::sin(phi) * 0.5f, r, std::sin(phi), std::cos(phi), static_cast<float>(j) / static_cast<float>(rings)});
    }
    std::vector<Vec3> pos;
    Revolve(b, rs, segments, pos);
    return b.Finish();
}

std::shared_ptr<Mesh> MeshFactory::Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    // Each hemisphere gets half the rings, at least one step: 16 gives 8 steps and so 9 rings per
    // half, 18 in all.
    const int half = std::max(rings / 2, 1);
    MeshBuilder b("Capsule");
    std::vector<Ring> rs;
    // Bottom hemisphere, then the top one; the two equators make the straight middle.
    for (int j = 0; j <= half; ++j) {
        const float phi = -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(j) / static_cast<float>(half);
        const float y = std::sin(phi) * 0.5f - 0.5f;
        // The texture follows height rather than ring number, so the straight middle from -0.5 to
        // 0.5 takes v from 0.25 to 0.75.
        rs.push_back({y, j == 0 ? 0.0f : std::cos(phi) * 0.5f, std::sin(phi), std::cos(phi), (y + 1) * 0.5f});
    }
    for (int j = 0; j <= half; ++j) {
        const float phi = glm::half_pi<float>() * static_cast<float>(j) / static_cast<float>(half);
        const float y = std::sin(phi) * 0.5f + 0.5f;
        rs.push_back({y, j == half ? 0.0f : std::cos(phi) * 0.5f, std::sin(phi), std::cos(phi), (y + 1) * 0.5f});
    }
    std::vector<Vec3> pos;
    Revolve(b, rs, segments, pos);
    return b.Finish();
}

std::shared_ptr<Mesh> MeshFactory::Plane() {
    MeshBuilder b("Plane");
    // Half extents of 5 give the 10 x 10 size; the texture spans it once.
    b.AddQuad({0, 0, 0}, {5, 0, 0}, {0, 0, 5});
    return b.Finish();
}

std::shared_ptr<Mesh> MeshFactory::WaterGrid(int cells) {
    MeshBuilder b("WaterGrid");
    const int n = std::max(cells, 1);
    // Rows run along z and columns along x, with n + 1 vertices each way: 32 cells make 33 x 33 =
    // 1089 shared vertices and 2048 triangles.
    for (int i = 0; i <= n; ++i)
        for (int k = 0; k <= n; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(n), v = static_cast<float>(i) / static_cast<float>(n);
            b.AddVertex({u - 0.5f, 0.5f, v - 0.5f}, {0, 1, 0}, {u, v});
        }
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            const auto at = [n](int row, int col) { return static_cast<uint32_t>(row * (n + 1) + col); };
            // Wound as MeshBuilder::FaceNormal has it for a face looking up.
            b.AddIndices(at(i, k), at(i + 1, k + 1), at(i + 1, k));
            b.AddIndices(at(i, k), at(i, k + 1), at(i + 1, k + 1));
        }
    return b.Finish();
}

std::shared_ptr<Mesh> MeshFactory::Quad() {
    MeshBuilder b("Quad");
    b.AddQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return b.Finish();
}

}  // namespace st
