#pragma once
// Private to the physics layer.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/BulletIncludes.h"

namespace st {

class Rigidbody;
class WheelCollider;
struct ColliderState;

// A registered Rigidbody's engine side. The engine body's frame sits at the centre of mass.
struct BodyState {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;

    std::vector<ColliderState*> children;  // compound children in index order
    std::vector<ColliderState*> attached;  // triggers and wheels carried along
    std::vector<WheelCollider*> wheels;

    Vec3 com{0};  // centre of mass in the Transform frame, in use
    uint64_t stamp = 0;
    Vec3 preStepVelocity{0};

    bool shapeDirty = true;   // compound children to be rebuilt
    bool massDirty = true;    // mass, inertia and centre of mass
    bool filterDirty = true;  // kinematic switch: re-enter the world with the new groups
    bool sprungDirty = true;  // wheel loads
    bool queued = false;
    bool moved = false;  // a kinematic body sent somewhere by MovePosition this step

    // Cached damping so it is worked out only when drag or the step changes.
    float dampDrag = -1, dampAngular = -1, dampDt = -1;
    uint64_t gravityRevision = 0;
};

}  // namespace st
