/*
 * Turns a world's renderers into a culled, sorted list for one view, or for the light's view when
 * shadows are drawn. Both builds refill the same items, filter them, sort so that items able to
 * share a draw call become neighbours, and finish in Group, which derives runs, matrices and the
 * triangle total from that order. A build replaces the results of the one before, and the items
 * point into renderers and materials without owning them.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace st {
namespace {
constexpr float kLargeMetres = 60.0f;  // across its box: a ground, a sea, a mountain
}  // namespace

void DrawList::Build(const RenderWorld& world, const glm::mat4& viewProj, const glm::vec3& eye, int layerMask,
                     const Material* fallback) {
    items_.clear();
    const Frustum frustum(viewProj);
    for (MeshRenderer* r : world.renderers()) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        if (!(layerMask & (1 << r->gameObject().layer()))) continue;
        // The fallback may itself be null, hence the second check below. Sky materials are left
        // out of the list.
        const Material* m = r->drawnMaterial() ? r->drawnMaterial().get() : fallback;
        if (!m || m->shader == MaterialShader::Sky) continue;
        DrawItem it;
        it.model = r->transform().localToWorldMatrix();
        glm::vec3 lo, hi;
        Frustum::TransformBox(it.model, r->mesh->boundsMin(), r->mesh->boundsMax(), lo, hi);
        if (!frustum.Intersects(lo, hi)) continue;
        it.material = m;
        it.mesh = &r->mesh;
        // Measured to the centre of the world box, not its nearest face; in this sort it matters
        // for transparent items alone.
        it.distance = glm::length((lo + hi) * 0.5f - eye);
        it.receiveShadows = r->receiveShadows;
        it.transparent = m->drawsTransparent();
        it.large = glm::length(hi - lo) > kLargeMetres;
        items_.push_back(it);
    }
    // Opaque first, grouped; then transparent, furthest first.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        // Blending mixes with what is already drawn, so the furthest must come first, even where
        // that splits items of the same mesh.
        if (a.transparent) return a.distance > b.distance;
        if (a.large != b.large) return !a.large;
        // Pointer order means nothing in itself; it brings equal materials, then equal meshes,
        // side by side so that Group can join them.
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
        return a.receiveShadows < b.receiveShadows;
    });
    Group(true);
}

void DrawList::BuildShadowCasters(const RenderWorld& world, const glm::mat4& lightViewProj) {
    items_.clear();
    const Frustum frustum(lightViewProj);
    for (MeshRenderer* r : world.renderers()) {
        if (!r->castShadows || !r->mesh || r->mesh->indices.empty()) continue;
        // A flat mesh (a ground plane, a quad) has nothing under it to shade but takes the
        // whole map to draw.
        const Vec3 extent = r->mesh->boundsMax() - r->mesh->boundsMin();
        // The extent is in the mesh's own space, before the model matrix, so a solid mesh scaled
        // flat still passes.
        if (extent.x <= 0 || extent.y <= 0 || extent.z <= 0) continue;
        const MaterialPtr& m = r->drawnMaterial();
        // A renderer without a material still casts a shadow.
        if (m && (m->drawsTransparent() || m->shader != MaterialShader::Lit)) continue;
        DrawItem it;
        it.model = r->transform().localToWorldMatrix();
        glm::vec3 lo, hi;
        Frustum::TransformBox(it.model, r->mesh->boundsMin(), r->mesh->boundsMax(), lo, hi);
        if (!frustum.Intersects(lo, hi)) continue;
        it.mesh = &r->mesh;
        items_.push_back(it);
    }
    std::sort(items_.begin(), items_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.mesh->get() < b.mesh->get(); });
    // Material was left null on these items, so grouping compares meshes.
    Group(false);
}

void DrawList::Group(bool byMaterial) {
    runs_.clear();
    matrices_.clear();
    triangles_ = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        matrices_.push_back(it.model);
        triangles_ += (*it.mesh)->triangleCount();
        // Transparent items get a run apiece, which preserves their back-to-front order.
        if (!runs_.empty() && !it.transparent) {
            const DrawItem& head = items_[runs_.back().first];
            // Comparing with the run's first item is enough, since later members matched it to get
            // in. Opaque items with meshes A, A, B and otherwise equal keys give runs {0, 2} and
            // {2, 1}.
            const bool same = !head.transparent && head.large == it.large && head.mesh->get() == it.mesh->get() &&
                              (!byMaterial || (head.material == it.material && head.receiveShadows == it.receiveShadows));
            if (same) {
                ++runs_.back().count;
                continue;
            }
        }
        runs_.push_back(DrawRun{i, 1, it.transparent});
    }
}

}  // namespace st
