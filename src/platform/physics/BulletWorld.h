#pragma once
// Private to the physics layer: the Bullet world behind one Runtime's physics.
#include <memory>
#include <vector>

#include "platform/physics/BodyState.h"
#include "platform/physics/BulletIncludes.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics.h"

namespace st {

class Collider;
class ConstantForce;
class FilteringDispatcher;
class Rigidbody;
class Runtime;
class Scene;

// Broadphase groups. Static pieces and triggers never pair with each other (static-static pairs
// raise no events), which keeps the broadphase cheap with many of both.
namespace group {
constexpr int Dynamic = 1;
constexpr int Kinematic = 2;
constexpr int Static = 4;
constexpr int StaticTrigger = 8;
constexpr int BodyTrigger = 16;
constexpr int Wheel = 32;
constexpr int DynamicMask = Dynamic | Kinematic | Static | StaticTrigger | BodyTrigger;
constexpr int KinematicMask = Dynamic | StaticTrigger | BodyTrigger;
constexpr int StaticMask = Dynamic | BodyTrigger;
constexpr int StaticTriggerMask = Dynamic | Kinematic | BodyTrigger | Wheel;
constexpr int BodyTriggerMask = Dynamic | Kinematic | Static | StaticTrigger | BodyTrigger | Wheel;
constexpr int WheelMask = StaticTrigger | BodyTrigger;
constexpr int Solid = Dynamic | Kinematic | Static;
constexpr int Triggers = StaticTrigger | BodyTrigger;
}  // namespace group

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // ---- registration, from the components ----
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderDestroyed(Collider& c);
    void ColliderShapeChanged(Collider& c);
    void ColliderSurfaceChanged(Collider& c);
    void BodyMassChanged(Rigidbody& rb);  // mass or centre of mass
    void BodyKinematicChanged(Rigidbody& rb);
    void BodyConstraintsChanged(Rigidbody& rb);
    void AddConstantForce(ConstantForce& f);
    void RemoveConstantForce(ConstantForce& f);

    // ---- the step ----
    void Step(Runtime& rt, float dt);
    // Pending registrations and shape changes into the engine (queries call it too).
    void Flush();
    // The scene's pairs end without callbacks: its objects are about to go.
    void SceneUnloading(Scene& scene);

    // ---- settings ----
    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);
    bool queriesHitTriggers = false;
    CollisionFilter& filter() { return filter_; }

    // ---- mapping engine objects back ----
    static ColliderState* ColliderOf(const btCollisionObject* obj, int childIndex);
    static BodyState* BodyOf(const btCollisionObject* obj);
    static ColliderState* ShapeOwner(const btCollisionShape* shape);

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

private:
    void Queue(ColliderState& c);
    void Queue(BodyState& b);
    void ResolveCollider(ColliderState& c);
    void Detach(ColliderState& c);
    void Attach(ColliderState& c);
    void RebuildBody(BodyState& b);
    void RebuildMass(BodyState& b);
    void ApplyConstraints(BodyState& b);
    void EnterWorld(BodyState& b);
    void LeaveWorld(BodyState& b);
    void AddObject(ColliderState& c);
    void RemoveObject(ColliderState& c);
    void PlaceFromTransforms(ColliderState& c);
    BodyState* FindOwner(const Collider& c) const;
    void SyncFromTransforms();
    void DropForbiddenContacts();
    void ApplyForces(float dt);
    void WriteBack();

    // Declared first so they go last: the world is torn down before what it points at.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<FilteringDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<ColliderState*> statics_;  // own-object colliders without a body
    std::vector<ColliderState*> pendingColliders_;
    std::vector<BodyState*> pendingBodies_;
    std::vector<ConstantForce*> constantForces_;
    CollisionFilter filter_;
    ContactTracker contacts_;
    Vec3 gravity_{0, -9.81f, 0};
    uint64_t gravityRevision_ = 1;
};

}  // namespace st
