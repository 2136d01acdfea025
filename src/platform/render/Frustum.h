#pragma once
#include <array>
#include <glm/glm.hpp>

namespace st {

// The six planes of a view-projection matrix, for culling boxes.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProj);
    // Whether the world-space box [min, max] may be seen (true when in doubt).
    bool Intersects(const glm::vec3& min, const glm::vec3& max) const;
    // The world box around a local box under `model`.
    static void TransformBox(const glm::mat4& model, const glm::vec3& min, const glm::vec3& max, glm::vec3& outMin,
                             glm::vec3& outMax);

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace st
