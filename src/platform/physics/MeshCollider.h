#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace st {

// A triangle mesh from vertex and index arrays (three indices a triangle). Static meshes collide
// on their triangles; with `convex`, or on a Rigidbody, the mesh's convex hull is used. A broken
// mesh is reported once and collides with nothing.
class MeshCollider final : public Collider {
public:
    bool convex() const { return convex_; }
    void SetConvex(bool on);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    void SetVertices(const std::vector<Vec3>& v);
    const std::vector<int>& triangles() const { return triangles_; }
    void SetTriangles(const std::vector<int>& t);
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

    ColliderShape shape() const override;

private:
    bool convex_ = false;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace st
