/*
 * Recomputes a mesh's axis-aligned box from its vertices, so stale bounds never outlive a call; no
 * vertices means zero bounds.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace st {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        min_ = max_ = Vec3(0);
        return;
    }
    min_ = max_ = vertices[0].position;
    for (const Vertex& v : vertices) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

}  // namespace st
