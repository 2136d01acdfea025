/*
 * Culls boxes against six planes whose normals point inward, taken straight from the
 * view-projection matrix.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace st {

Frustum::Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    // After the transpose, t[i] is row i of the matrix. A visible point has -w <= x <= w in clip
    // space, so row 3 plus or minus row 0 gives two planes.
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::Intersects(const glm::vec3& min, const glm::vec3& max) const {
    for (const auto& p : planes_) {
        // The corner furthest along the plane's normal.
        const glm::vec3 v(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
        if (glm::dot(glm::vec3(p), v) + p.w < 0) return false;
    }
    return true;
}

void Frustum::TransformBox(const glm::mat4& model, const glm::vec3& min, const glm::vec3& max, glm::vec3& outMin,
                           glm::vec3& outMax) {
    const glm::vec3 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const glm::vec3 c = glm::vec3(model * glm::vec4(centre, 1));
    glm::vec3 e(0);
    // Absolute values add up each axis's reach, so a rotated box is still enclosed.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::fabs(model[j][i]) * half[j];
    outMin = c - e;
    outMax = c + e;
}

}  // namespace st
