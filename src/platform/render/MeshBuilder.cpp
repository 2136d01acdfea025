/*
 * Collects vertices and indices face by face into one mesh, which the builder owns until Finish
 * computes its bounds and hands it over. Flat faces get their own unshared vertices with one
 * normal, so edges stay hard; smooth surfaces supply normals and share vertices by index.
 */
#include "platform/render/MeshBuilder.h"

namespace st {

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

Vec3 MeshBuilder::FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The cross product points away from the viewer, hence the minus: right +x and up +y give a
    // cross of +z and a normal of -z. A zero-area face has no direction and gets +y.
    return len > 0 ? -n / len : Vec3(0, 1, 0);
}

uint32_t MeshBuilder::AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_->vertices.push_back(Vertex{p, n, uv});
    return static_cast<uint32_t>(mesh_->vertices.size() - 1);
}

void MeshBuilder::AddIndices(uint32_t a, uint32_t b, uint32_t c) {
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

void MeshBuilder::AddQuadCorners(const Vec3& bl, const Vec3& br, const Vec3& tr, const Vec3& tl, Vec2 uvMin,
                                 Vec2 uvMax) {
    const Vec3 n = FaceNormal(bl, br, tr);
    const uint32_t i0 = AddVertex(bl, n, {uvMin.x, uvMin.y});
    const uint32_t i1 = AddVertex(br, n, {uvMax.x, uvMin.y});
    const uint32_t i2 = AddVertex(tr, n, {uvMax.x, uvMax.y});
    const uint32_t i3 = AddVertex(tl, n, {uvMin.x, uvMax.y});
    AddIndices(i0, i1, i2);
    AddIndices(i0, i2, i3);
}

void MeshBuilder::AddQuad(const Vec3& c, const Vec3& right, const Vec3& up, Vec2 uvMin, Vec2 uvMax) {
    AddQuadCorners(c - right - up, c + right - up, c + right + up, c - right + up, uvMin, uvMax);
}

void MeshBuilder::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua, Vec2 ub, Vec2 uc) {
    const Vec3 n = FaceNormal(a, b, c);
    AddIndices(AddVertex(a, n, ua), AddVertex(b, n, ub), AddVertex(c, n, uc));
}

std::shared_ptr<Mesh> MeshBuilder::Finish() {
    mesh_->RecalculateBounds();
    // The move leaves the builder without a mesh, so nothing may be added afterwards.
    return std::move(mesh_);
}

}  // namespace st
