#pragma once
#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace st {

// Builds meshes face by face; the primitives and the track-kit pieces are made with it.
// Faces are given as seen from the front: `right` and `up` span the face the way the texture
// should read on it, and the front normal follows from them.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    // A flat quad centred at `centre`, half extents along `right` and `up` (not normalised).
    void AddQuad(const Vec3& centre, const Vec3& right, const Vec3& up, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    // Four corners in reading order: bottom-left, bottom-right, top-right, top-left.
    void AddQuadCorners(const Vec3& bl, const Vec3& br, const Vec3& tr, const Vec3& tl, Vec2 uvMin = {0, 0},
                        Vec2 uvMax = {1, 1});
    // One flat triangle, corners in the same turning sense as a quad's.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
                     Vec2 uc = {0.5f, 1});
    // Smooth surfaces: raw vertices and indices.
    uint32_t AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv);
    void AddIndices(uint32_t a, uint32_t b, uint32_t c);

    // The front normal of a face with these corners (the winding rule in one place).
    static Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c);

    std::shared_ptr<Mesh> Finish();

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace st
