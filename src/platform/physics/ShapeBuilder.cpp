/*
 * Builds the Bullet shape for a collider description and stores it in the ColliderState together
 * with the memory it depends on. Build clears the old result, sizes boxes, spheres and capsules
 * itself, and passes meshes to buildMesh, which makes either a convex hull or a triangle mesh. A
 * triangle mesh shape points into the state's own vertex and index arrays, so those must stay
 * unchanged for as long as the shape lives.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace st {
namespace {
constexpr float kMinSize = 1e-4f;
constexpr float kPi = std::numbers::pi_v<float>;

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Bullet keeps a margin inside convex shapes; a small shape needs a smaller one.
void fitMargin(btConvexInternalShape& s, float smallestHalfSize) {
    // A half size of 0.05 gives a margin of 0.01; from 0.2 upwards it stays at 0.04.
    s.setMargin(std::min(0.04f, std::max(1e-4f, 0.2f * smallestHalfSize)));
}

// Bakes the signed scale into the vertices, so a negative scale mirrors the mesh. When it returns
// false the shape stays empty, though volume and centroid may already be set.
bool buildMesh(ColliderState& st, const ColliderShape& d, const Vec3& scale, bool convex) {
    const Collider& c = *st.collider;
    const std::vector<Vec3>& v = *d.vertices;
    const std::vector<int>& t = *d.triangles;
    if (v.size() < 3) {
        Log::Warning(c.Where() + ": the mesh needs at least 3 vertices (has " + std::to_string(v.size()) +
                     "); it collides with nothing");
        return false;
    }
    st.meshVertices.clear();
    st.meshVertices.reserve(v.size() * 3);
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : v) {
        const Vec3 s = p * scale;
        st.meshVertices.insert(st.meshVertices.end(), {s.x, s.y, s.z});
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    // The floor keeps a flat mesh from having zero volume: a 2 by 2 sheet gets 2 * 2 * 0.0001 =
    // 0.0004.
    const Vec3 ext = glm::max(hi - lo, Vec3(kMinSize));
    // Centroid and volume are those of the bounding box, not of the mesh itself.
    st.centroid = 0.5f * (lo + hi);
    st.volume = ext.x * ext.y * ext.z;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>(st.meshVertices.data(), static_cast<int>(v.size()),
                                                        static_cast<int>(3 * sizeof(float)));
        hull->optimizeConvexHull();
        fitMargin(*hull, 0.5f * std::min({ext.x, ext.y, ext.z}));
        st.shape = std::move(hull);
        // The hull shape holds its own copy of the points, so the array is no longer needed.
        st.meshVertices.clear();
        return true;
    }
    if (t.empty() || t.size() % 3 != 0) {
        Log::Warning(c.Where() + ": the triangle list must hold three indices per triangle (has " +
                     std::to_string(t.size()) + "); it collides with nothing");
        return false;
    }
    // Bullet reads vertices by these indices without checking them, so a bad one must be caught
    // here. The negative test comes first because the cast would turn -1 into a huge number.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] < 0 || static_cast<size_t>(t[i]) >= v.size()) {
            Log::Warning(c.Where() + ": triangle index " + std::to_string(t[i]) + " at position " + std::to_string(i) +
                         " is out of range (" + std::to_string(v.size()) + " vertices); it collides with nothing");
            return false;
        }
    }
    // The index array is copied because Bullet keeps only pointers to it and to the vertices.
    st.meshIndices = t;
    st.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(t.size() / 3), st.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(v.size()), st.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
    st.shape = std::make_unique<btBvhTriangleMeshShape>(st.meshInterface.get(), true);
    return true;
}
}  // namespace

bool ShapeBuilder::Build(ColliderState& st, const ColliderShape& d, const Vec3& scale, bool onBody) {
    // The shape goes first because it points to the mesh interface, which in turn points into the
    // two arrays.
    st.shape.reset();
    st.meshInterface.reset();
    st.meshVertices.clear();
    st.meshIndices.clear();
    st.volume = 0;
    st.centroid = Vec3(0);
    st.builtScale = scale;
    st.builtOnBody = onBody;
    const Vec3 s = glm::abs(scale);
    switch (d.kind) {
        case ColliderShape::Kind::None: return false;
        case ColliderShape::Kind::Box: {
            const Vec3 h = glm::max(glm::abs(d.halfExtents) * s, Vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(bt::V(h));
            fitMargin(*box, std::min({h.x, h.y, h.z}));
            st.volume = 8 * h.x * h.y * h.z;
            st.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Wheel: {
            // A sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale
            // (1, 2, 3) gives 1.5.
            const float r = std::max(kMinSize, std::fabs(d.radius) * std::max({s.x, s.y, s.z}));
            st.shape = std::make_unique<btSphereShape>(r);
            st.volume = d.kind == ColliderShape::Kind::Wheel ? 0 : 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float across = axis == 0 ? maxAbs(s.y, s.z) : axis == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y);
            const float r = std::max(kMinSize, std::fabs(d.radius) * across);
            // Height runs from tip to tip, while Bullet wants the length between the cap centres.
            // Height 2 with radius 0.5 gives 1; a height below the diameter gives 0, which leaves
            // a sphere.
            const float cyl = std::max(0.0f, std::fabs(d.height) * s[axis] - 2 * r);
            if (axis == 0)
                st.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1)
                st.shape = std::make_unique<btCapsuleShape>(r, cyl);
            else
                st.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            st.volume = kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::ConvexMesh:
            if (!d.vertices || !d.triangles) return false;
            // Bullet's triangle mesh shape is meant for static objects, so a mesh on a body
            // becomes a hull whatever its kind.
            if (!buildMesh(st, d, scale, onBody || d.kind == ColliderShape::Kind::ConvexMesh)) return false;
            break;
    }
    // Leads from a Bullet shape back to its state, so the state must not move in memory while the
    // shape exists.
    st.shape->setUserPointer(&st);
    return true;
}

}  // namespace st
