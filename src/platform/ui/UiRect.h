#pragma once
#include <glm/glm.hpp>

namespace st {

// An axis-aligned rectangle in UI space (pixels, origin at the bottom-left, y up).
struct UiRect {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return !(max.x > min.x) || !(max.y > min.y); }
    UiRect Scaled(float s) const { return {min * s, max * s}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace st
