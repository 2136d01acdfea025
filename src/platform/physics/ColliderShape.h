#pragma once
#include <vector>

#include "platform/core/Transform.h"

namespace st {

// What a collider looks like in its object's own space, before the object's scale. Colliders
// describe themselves with this; the physics layer turns it into an engine shape.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, ConvexMesh, Wheel };
    Kind kind = Kind::None;
    Vec3 center{0};
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;  // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
};

}  // namespace st
