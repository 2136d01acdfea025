#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace st {

class RenderWorld;

// One mesh to draw this frame.
struct DrawItem {
    const Material* material = nullptr;
    const MeshPtr* mesh = nullptr;  // the renderer's own pointer, alive for the frame
    glm::mat4 model{1};
    float distance = 0;
    bool receiveShadows = true;
    bool transparent = false;
    bool large = false;  // ground-sized: drawn after the rest, where the depth test saves its pixels
};

// Consecutive items that share material, mesh and shadow switch: one instanced draw call.
struct DrawRun {
    size_t first = 0;
    size_t count = 0;
    bool transparent = false;
};

// What one view draws, in the order it draws it: opaque items grouped by material and then
// mesh (so each group is a single draw call), ground-sized ones last so that what stands on
// them hides their pixels before they are shaded, then transparent items back to front. The
// vectors keep their capacity from frame to frame.
class DrawList {
public:
    // Renderers in the view's frustum and layer mask. `fallback` stands in for renderers
    // without a material.
    void Build(const RenderWorld& world, const glm::mat4& viewProj, const glm::vec3& eye, int layerMask,
               const Material* fallback);
    // Shadow casters inside the light's box, grouped by mesh only. Flat meshes cast none.
    void BuildShadowCasters(const RenderWorld& world, const glm::mat4& lightViewProj);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawRun>& runs() const { return runs_; }
    // The model matrices in draw order (the instance buffer's contents).
    const std::vector<glm::mat4>& matrices() const { return matrices_; }
    size_t triangles() const { return triangles_; }

private:
    void Group(bool byMaterial);
    std::vector<DrawItem> items_;
    std::vector<DrawRun> runs_;
    std::vector<glm::mat4> matrices_;
    size_t triangles_ = 0;
};

}  // namespace st
