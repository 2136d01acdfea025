#pragma once
#include "platform/core/Transform.h"

namespace st {

class Collider;
class Rigidbody;

// What a ray cast or box cast hit. The pointers are valid until the end of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    Transform* transform = nullptr;  // the collider's transform
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;      // along the cast direction from its origin
    int triangleIndex = -1;  // mesh colliders: the triangle hit
};

}  // namespace st
