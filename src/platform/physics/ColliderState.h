#pragma once
// Private to the physics layer.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletIncludes.h"

namespace st {

class Collider;
struct BodyState;

// A registered collider's engine side.
struct ColliderState {
    // How the collider takes part in the world.
    enum class Role : uint8_t {
        None,           // not in the engine (no usable shape, or a wheel without a body)
        Static,         // own fixed object (a kinematic one once it has moved)
        StaticTrigger,  // own object, no body
        Child,          // part of its body's compound shape
        BodyTrigger,    // own object carried by its body
        Wheel,          // the wheel's trigger sphere, carried by its body
    };

    Collider* collider = nullptr;
    // The collider's object and transform, kept at hand for the per-step checks.
    const GameObject* gameObject = nullptr;
    const Transform* transform = nullptr;
    int layer() const { return gameObject->layer(); }  // read live: layers may change at any time
    BodyState* owner = nullptr;
    Role role = Role::None;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;  // triangle meshes point into these
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    float volume = 0;    // for sharing the body's mass among its colliders
    Vec3 centroid{0};    // of the shape in its own frame (meshes are off their origin)
    Vec3 builtScale{1};  // world scale the shape was built for
    bool builtOnBody = false;

    std::unique_ptr<btCollisionObject> object;  // roles with their own object
    bool objectInWorld = false;
    int childIndex = -1;  // Child: index in the owner's compound

    // Pose in the owner body's Transform frame (translation and rotation only).
    Vec3 relPosition{0};
    Quat relRotation{1, 0, 0, 0};

    uint64_t stamp = 0;  // newest change stamp on the chain up to the owner (or the root)
    bool shapeDirty = true;
    bool resolve = true;  // owner and role to be worked out again
    bool moving = false;  // a static piece that has moved: stepped as kinematic from then on
    bool queued = false;  // in the world's pending list
};

}  // namespace st
