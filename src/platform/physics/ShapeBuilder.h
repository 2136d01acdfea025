#pragma once
// Private to the physics layer.
#include "platform/physics/ColliderShape.h"
#include "platform/physics/ColliderState.h"

namespace st {

// Turns a collider's description into an engine shape.
class ShapeBuilder {
public:
    // Fills state.shape (and its mesh data and volume) for the description at the given world
    // scale. `onBody` asks for a shape a moving body can carry (meshes become convex hulls).
    // False, after one logged message naming the collider, when no shape can be made.
    static bool Build(ColliderState& state, const ColliderShape& shape, const Vec3& scale, bool onBody);
};

}  // namespace st
