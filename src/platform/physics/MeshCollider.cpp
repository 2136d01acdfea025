#include "platform/physics/MeshCollider.h"

#include "platform/data/TypeRegistry.h"

namespace st {

void MeshCollider::SetConvex(bool on) {
    if (on == convex_) return;
    convex_ = on;
    ShapeChanged();
}

void MeshCollider::SetVertices(const std::vector<Vec3>& v) {
    vertices_ = v;
    ShapeChanged();
}

void MeshCollider::SetTriangles(const std::vector<int>& t) {
    triangles_ = t;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::Mesh;
    s.vertices = &vertices_;
    s.triangles = &triangles_;
    return s;
}

// The mesh is checked when the collider is built, so a bad index is reported once with the
// collider's name whether it came from a file or from code.
ST_COMPONENT(MeshCollider) {
    t.Base<Collider>();
    t.Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex);
    t.Property("vertices", &MeshCollider::vertices, &MeshCollider::SetVertices);
    t.Property("triangles", &MeshCollider::triangles, &MeshCollider::SetTriangles);
}

}  // namespace st
