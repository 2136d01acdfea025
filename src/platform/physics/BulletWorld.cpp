/*
 * Mirrors game components into a Bullet world and carries the results back. Registration calls
 * create state records and put changed ones on two pending lists; Flush turns those into Bullet
 * shapes, bodies and objects. Solid colliders under a Rigidbody become children of its compound
 * shape, while triggers, wheels and bodiless colliders get their own collision object. Step
 * flushes, pulls Transform changes in, flushes again, applies forces, simulates, writes poses back
 * and then scans and dispatches contacts. Change stamps tell a Transform set by the game from one
 * written by WriteBack, and a body's Bullet frame sits at its centre of mass, not at its
 * Transform.
 */
#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/FilteringDispatcher.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelSolver.h"

namespace st {
namespace {
// The user index says what type the void user pointer holds. Bullet starts it at -1, so an object
// that was not linked matches neither value and maps to nullptr.
constexpr int kBodyLink = 1;
constexpr int kColliderLink = 2;

// Pointer and index must be set together: ColliderOf and BodyOf pick their cast by the index
// alone.
void link(btCollisionObject& o, BodyState* b) {
    o.setUserPointer(b);
    o.setUserIndex(kBodyLink);
}
void link(btCollisionObject& o, ColliderState* c) {
    o.setUserPointer(c);
    o.setUserIndex(kColliderLink);
}

// The newest change stamp from `t` up to (not including) `stop`: it moves on whenever any
// transform on the way was set, so one comparison spots a teleport of the object or a parent.
uint64_t chainStamp(const Transform* t, const Transform* stop) {
    // The body passed as stop is left out, so moving the body does not count as its collider
    // moving on it. With t equal to stop the loop does not run and the stamp is 0.
    uint64_t s = 0;
    for (; t && t != stop; t = t->parent()) s = std::max(s, t->changeStamp());
    return s;
}

// Surfaces combine by averaging, as the content is tuned for (Bullet multiplies by default).
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Surfaces of 0.2 and 0.6 rub with 0.4, where multiplying would give 0.12.
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

// Removes all equal entries and does nothing if there are none. The order of the rest is kept,
// which matters for a body's children: their position is the compound child index, and the first
// one supplies the surface.
template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// True for roles whose collider has a Bullet object of its own. A Child lives inside its body's
// compound and has no object to remove or free.
bool ownObjectRole(ColliderState::Role r) {
    return r == ColliderState::Role::Static || r == ColliderState::Role::StaticTrigger ||
           r == ColliderState::Role::BodyTrigger || r == ColliderState::Role::Wheel;
}
}  // namespace

BulletWorld::BulletWorld() {
    CollisionFilter::InstallChildCallback();
    // Both callbacks are globals in Bullet, so they hold for all worlds in the process, not just
    // this one.
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get(), filter_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(btVector3(0, 0, 0));  // each body gets its own, see ApplyForces
    // Static pieces only need their bounds refreshed when they move, and we do that ourselves.
    dynamics_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
    // Objects leave before the world, the world before the pieces it points at.
    for (auto& c : colliders_) RemoveObject(*c);
    for (auto& b : bodies_) LeaveWorld(*b);
    for (auto& c : colliders_) {
        // Components may outlive the world. With a null state_ their later Remove and Changed
        // calls return at once instead of reaching freed records.
        c->collider->state_ = nullptr;
        c->collider->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        b->rb->state_ = nullptr;
        b->rb->world_ = nullptr;
    }
    dynamics_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// ---- mapping ----

ColliderState* BulletWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    // A collider with its own object is found directly, whatever the child index. For a body, the
    // index selects the compound child, which works because RebuildBody adds children in the order
    // of b->children. A body with a negative or out-of-range index gives nullptr.
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderLink) return static_cast<ColliderState*>(obj->getUserPointer());
    if (obj->getUserIndex() == kBodyLink && childIndex >= 0) {
        auto* b = static_cast<BodyState*>(obj->getUserPointer());
        if (static_cast<size_t>(childIndex) < b->children.size()) return b->children[static_cast<size_t>(childIndex)];
    }
    return nullptr;
}

// For a trigger or wheel this is the body that carries it; for a static collider the owner is
// null, and so is the result.
BodyState* BulletWorld::BodyOf(const btCollisionObject* obj) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kBodyLink) return static_cast<BodyState*>(obj->getUserPointer());
    if (obj->getUserIndex() == kColliderLink) return static_cast<ColliderState*>(obj->getUserPointer())->owner;
    return nullptr;
}

ColliderState* BulletWorld::ShapeOwner(const btCollisionShape* shape) {
    return shape ? static_cast<ColliderState*>(shape->getUserPointer()) : nullptr;
}

// ---- registration ----

void BulletWorld::AddBody(Rigidbody& rb) {
    if (rb.state_) return;
    auto s = std::make_unique<BodyState>();
    s->rb = &rb;
    s->compound = std::make_unique<btCompoundShape>(false);
    // The mass of 1 and inertia of (1,1,1) only hold until RebuildMass sets the real ones. There
    // is no motion state, so poses are exchanged through the world transform in SyncFromTransforms
    // and WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s->compound.get(), btVector3(1, 1, 1));
    s->body = std::make_unique<btRigidBody>(info);
    link(*s->body, s.get());
    // Without this flag Bullet would overwrite the body's gravity with the world's, which is zero
    // here, when the body is added.
    s->body->setFlags(s->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    s->body->setSleepingThresholds(0.1f, 0.1f);
    rb.state_ = s.get();
    rb.world_ = this;
    // Colliders already registered below the new body now belong to it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->state_) {
            // Only a request: Flush looks up the nearest body again, so a collider that sits under
            // another, closer body stays with that one.
            c->state_->resolve = true;
            Queue(*c->state_);
        }
    Queue(*s);
    bodies_.push_back(std::move(s));
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
    BodyState* s = rb.state_;
    if (!s) return;
    // Keep what the body was doing for when it comes back.
    rb.velocity_ = bt::V(s->body->getLinearVelocity());
    rb.angularVelocity_ = bt::V(s->body->getAngularVelocity());
    // A copy, because Detach erases from children and attached while this loop runs.
    std::vector<ColliderState*> members = s->children;
    members.insert(members.end(), s->attached.begin(), s->attached.end());
    for (ColliderState* c : members) {
        Detach(*c);
        c->owner = nullptr;
        // By the next Flush rb.state_ is null, so FindOwner passes this body over and the collider
        // joins a body further up or becomes static.
        c->resolve = true;
        Queue(*c);
    }
    LeaveWorld(*s);
    // Detaching children queued the body again. The pointer has to go before the record is freed
    // below, or Flush would follow it.
    eraseValue(pendingBodies_, s);
    rb.state_ = nullptr;
    rb.world_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [s](auto& p) { return p.get() == s; });
    if (it != bodies_.end()) bodies_.erase(it);
}

// Only records the collider and queues it. The shape, the owner and the role are settled in Flush,
// so several changes made before then cost one build.
void BulletWorld::AddCollider(Collider& c) {
    if (c.state_) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->gameObject = &c.gameObject();
    s->transform = &c.transform();
    c.state_ = s.get();
    c.world_ = this;
    Queue(*s);
    colliders_.push_back(std::move(s));
}

void BulletWorld::RemoveCollider(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    contacts_.ColliderRemoved(c);
    Detach(*s);
    // The pending list holds raw pointers, so the record must be off it before colliders_ frees
    // it.
    eraseValue(pendingColliders_, s);
    c.state_ = nullptr;
    c.world_ = nullptr;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [s](auto& p) { return p.get() == s; });
    if (it != colliders_.end()) colliders_.erase(it);
}

// RemoveCollider alone leaves what the filter holds about this collider in place; Forget is called
// only here, when the component goes for good.
void BulletWorld::ColliderDestroyed(Collider& c) {
    RemoveCollider(c);
    filter_.Forget(c);
}

void BulletWorld::ColliderShapeChanged(Collider& c) {
    if (!c.state_) return;
    c.state_->shapeDirty = true;
    Queue(*c.state_);
}

void BulletWorld::ColliderSurfaceChanged(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    // A collider with its own object takes the new surface at once. A Child has none, so its
    // change reaches the body through RebuildMass.
    if (s->object) {
        s->object->setFriction(c.friction());
        s->object->setRestitution(c.bounciness());
    }
    if (s->owner) {
        s->owner->massDirty = true;  // the body takes its first solid collider's surface
        Queue(*s->owner);
    }
}

void BulletWorld::BodyMassChanged(Rigidbody& rb) {
    if (!rb.state_) return;
    rb.state_->massDirty = true;
    Queue(*rb.state_);
}

// Switching either way starts from rest. The mass must be redone because a kinematic body has zero
// mass in Bullet, and filterDirty makes EnterWorld add the body again under the other broadphase
// group.
void BulletWorld::BodyKinematicChanged(Rigidbody& rb) {
    BodyState* s = rb.state_;
    if (!s) return;
    s->body->setLinearVelocity(btVector3(0, 0, 0));
    s->body->setAngularVelocity(btVector3(0, 0, 0));
    s->massDirty = true;
    s->filterDirty = true;
    // The world's revision starts at 1 and counts up, so 0 does not match it and ApplyForces sets
    // the gravity again.
    s->gravityRevision = 0;
    Queue(*s);
}

void BulletWorld::BodyConstraintsChanged(Rigidbody& rb) {
    if (rb.state_) ApplyConstraints(*rb.state_);
}

// Builds a factor of 0 for a frozen axis and 1 for a free one. With FreezePositionY the linear
// factor is (1,0,1), so a velocity of (2,-3,0) becomes (2,0,0) at once. Without that cut, the
// speed the body already had would carry on along the frozen axis.
void BulletWorld::ApplyConstraints(BodyState& s) {
    const int m = s.rb->constraints();
    const btVector3 lin(m & RigidbodyConstraints::FreezePositionX ? 0.f : 1.f,
                        m & RigidbodyConstraints::FreezePositionY ? 0.f : 1.f,
                        m & RigidbodyConstraints::FreezePositionZ ? 0.f : 1.f);
    const btVector3 ang(m & RigidbodyConstraints::FreezeRotationX ? 0.f : 1.f,
                        m & RigidbodyConstraints::FreezeRotationY ? 0.f : 1.f,
                        m & RigidbodyConstraints::FreezeRotationZ ? 0.f : 1.f);
    s.body->setLinearFactor(lin);  // also folds into Bullet's per-axis inverse mass
    s.body->setAngularFactor(ang);
    s.body->setLinearVelocity(s.body->getLinearVelocity() * lin);
    s.body->setAngularVelocity(s.body->getAngularVelocity() * ang);
}

void BulletWorld::AddConstantForce(ConstantForce& f) {
    if (std::find(constantForces_.begin(), constantForces_.end(), &f) == constantForces_.end())
        constantForces_.push_back(&f);
}

void BulletWorld::RemoveConstantForce(ConstantForce& f) { eraseValue(constantForces_, &f); }

void BulletWorld::Queue(ColliderState& c) {
    // The flag keeps a record on the list once at most; Flush clears it when it takes the record
    // up.
    if (c.queued) return;
    c.queued = true;
    pendingColliders_.push_back(&c);
}

void BulletWorld::Queue(BodyState& b) {
    if (b.queued) return;
    b.queued = true;
    pendingBodies_.push_back(&b);
}

// ---- building ----

BodyState* BulletWorld::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state_ && rb->world_ == this)
                return rb->state_;
    return nullptr;
}

void BulletWorld::Flush() {
    if (pendingColliders_.empty() && pendingBodies_.empty()) return;
    // Colliders first: they tell their bodies what to rebuild.
    for (size_t i = 0; i < pendingColliders_.size(); ++i) {
        ColliderState& c = *pendingColliders_[i];
        c.queued = false;
        BodyState* owner = FindOwner(*c.collider);
        const Vec3 scale = c.collider->transform().lossyScale();
        // Nothing to do if the collider was queued but its shape and owner are unchanged and no
        // resolve was asked for.
        if (!c.resolve && !c.shapeDirty && owner == c.owner) continue;
        // Detach comes before both steps below: it needs the old owner to take the collider out
        // of, and the old shape must be out of the compound or object before Build replaces it.
        Detach(c);
        c.owner = owner;
        // Moving to another parent alone keeps the shape. It is built again when marked dirty,
        // when the world scale differs from the built one, or when the collider went from static
        // to body-owned or back.
        if (c.shapeDirty || scale != c.builtScale || (owner != nullptr) != c.builtOnBody || !c.shape) {
            ShapeBuilder::Build(c, c.collider->shape(), scale, owner != nullptr);
            c.shapeDirty = false;
        }
        c.resolve = false;
        Attach(c);
    }
    pendingColliders_.clear();
    for (size_t i = 0; i < pendingBodies_.size(); ++i) {
        BodyState& b = *pendingBodies_[i];
        b.queued = false;
        // The order matters. RebuildBody marks the mass dirty, RebuildMass settles the centre of
        // mass, and EnterWorld uses that centre to place the frame. setMassProps also marks a
        // massless body static, a flag EnterWorld clears before it sets the kinematic one.
        if (b.shapeDirty) RebuildBody(b);
        if (b.massDirty) RebuildMass(b);
        if (!b.inWorld || b.filterDirty) EnterWorld(b);
    }
    pendingBodies_.clear();
}

// Stores where the shape sits and the stamp that pose was read at. Under a body the pose is
// relative to the body's Transform, not to its centre of mass, and scale is left out: with an
// unrotated body at (10,0,0) and a shape centre at (12,0,0) in the world, relPosition is (2,0,0).
// Without a body it is the world pose.
void BulletWorld::PlaceFromTransforms(ColliderState& c) {
    const Transform& t = c.collider->transform();
    const ColliderShape d = c.collider->shape();
    const Vec3 worldPos = t.TransformPoint(d.center);
    const Quat worldRot = t.rotation();
    if (c.owner) {
        const Transform& bt = c.owner->rb->transform();
        const Quat inv = glm::inverse(bt.rotation());
        c.relPosition = inv * (worldPos - bt.position());
        c.relRotation = glm::normalize(inv * worldRot);
        c.stamp = chainStamp(&t, &bt);
    } else {
        c.relPosition = worldPos;
        c.relRotation = worldRot;
        c.stamp = chainStamp(&t, nullptr);
    }
}

// Chooses the role, then either adds the shape to the owner's compound or creates a separate
// object for it. The caller must have run Detach and set c.owner first.
void BulletWorld::Attach(ColliderState& c) {
    using Role = ColliderState::Role;
    const bool wheel = dynamic_cast<WheelCollider*>(c.collider) != nullptr;
    if (!c.shape) {
        c.role = Role::None;
    } else if (wheel) {
        c.role = c.owner ? Role::Wheel : Role::None;
        if (!c.owner) Log::Warning(c.collider->Where() + ": no Rigidbody on it or above it; the wheel does nothing");
    } else if (c.collider->isTrigger()) {
        c.role = c.owner ? Role::BodyTrigger : Role::StaticTrigger;
    } else {
        c.role = c.owner ? Role::Child : Role::Static;
    }
    // The collider stays registered without anything in the world. It gets another try when
    // something queues it, such as AddBody on an object above it.
    if (c.role == Role::None) return;
    PlaceFromTransforms(c);
    if (c.role == Role::Child) {
        c.owner->children.push_back(&c);
        // Adds the shape now, using the body's present centre of mass. The queued body gets its
        // new centre and inertia later in the same Flush.
        RebuildBody(*c.owner);
        Queue(*c.owner);
        return;
    }
    if (c.role == Role::Static) {
        // Zero mass makes a static body in Bullet. A rigid body, unlike a plain collision object,
        // can push others once SyncFromTransforms turns it kinematic.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
        c.object = std::make_unique<btRigidBody>(info);
    } else {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        // Overlaps are still detected, but the solver pushes nothing apart.
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (c.role == Role::StaticTrigger) flags |= btCollisionObject::CF_STATIC_OBJECT;
        c.object->setCollisionFlags(flags);
        // A static trigger's bounds are refreshed by us when it moves, not by Bullet each step.
        if (c.role == Role::StaticTrigger) c.object->setActivationState(ISLAND_SLEEPING);
    }
    link(*c.object, &c);
    c.object->setFriction(c.collider->friction());
    c.object->setRestitution(c.collider->bounciness());
    if (c.owner) {
        c.owner->attached.push_back(&c);
        if (wheel) {
            c.owner->wheels.push_back(static_cast<WheelCollider*>(c.collider));
            c.owner->sprungDirty = true;
        }
        c.object->setActivationState(DISABLE_DEACTIVATION);
        const btTransform frame = c.owner->body->getWorldTransform();
        // relPosition counts from the Transform while the body's frame sits at the centre of mass,
        // so com is subtracted. ApplyForces places the object again before each step while the
        // body is in the world.
        c.object->setWorldTransform(frame * bt::T(c.relPosition - c.owner->com, c.relRotation));
    } else {
        c.object->setWorldTransform(bt::T(c.relPosition, c.relRotation));
        statics_.push_back(&c);
    }
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    AddObject(c);
}

// Undoes Attach for any role and leaves the role at None, so a second call changes nothing.
// c.owner is left as it was; callers that keep the record set it afterwards.
void BulletWorld::Detach(ColliderState& c) {
    using Role = ColliderState::Role;
    if (c.role == Role::Child && c.owner) {
        // Out of the compound at once: the shape may be freed before the next flush.
        eraseValue(c.owner->children, &c);
        RebuildBody(*c.owner);
        Queue(*c.owner);
    }
    if (ownObjectRole(c.role)) {
        // Out of the world first, because the world keeps a raw pointer to the object freed on the
        // next line.
        RemoveObject(c);
        c.object.reset();
        if (c.owner) {
            eraseValue(c.owner->attached, &c);
            if (c.role == Role::Wheel) {
                eraseValue(c.owner->wheels, static_cast<WheelCollider*>(c.collider));
                c.owner->sprungDirty = true;
            }
        } else {
            eraseValue(statics_, &c);
        }
    }
    c.childIndex = -1;
    c.moving = false;
    c.role = Role::None;
}

// Adds the object under the group and mask of its role. A pair forms only if both masks accept the
// other's group: a wheel (32) meets static triggers (8) because WheelMask has 8 and
// StaticTriggerMask has 32, but not static pieces (4), since 24 & 4 is 0.
void BulletWorld::AddObject(ColliderState& c) {
    using Role = ColliderState::Role;
    if (!c.object || c.objectInWorld) return;
    switch (c.role) {
        case Role::Static:
            dynamics_->addRigidBody(static_cast<btRigidBody*>(c.object.get()), group::Static, group::StaticMask);
            break;
        case Role::StaticTrigger:
            dynamics_->addCollisionObject(c.object.get(), group::StaticTrigger, group::StaticTriggerMask);
            break;
        case Role::BodyTrigger:
            dynamics_->addCollisionObject(c.object.get(), group::BodyTrigger, group::BodyTriggerMask);
            break;
        case Role::Wheel: dynamics_->addCollisionObject(c.object.get(), group::Wheel, group::WheelMask); break;
        default: return;
    }
    c.objectInWorld = true;
}

void BulletWorld::RemoveObject(ColliderState& c) {
    if (!c.object || !c.objectInWorld) return;
    // Static colliders were added as rigid bodies, triggers and wheels as plain collision objects;
    // each kind leaves by the matching call.
    if (auto* rb = btRigidBody::upcast(c.object.get()))
        dynamics_->removeRigidBody(rb);
    else
        dynamics_->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

// Empties the compound and fills it again in the order of children, so that childIndex, the
// compound's index and the place in the list agree. Removing from the end avoids Bullet's swap of
// the last child into the gap.
void BulletWorld::RebuildBody(BodyState& b) {
    btCompoundShape& comp = *b.compound;
    while (comp.getNumChildShapes() > 0) comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderState& c = *b.children[i];
        c.childIndex = static_cast<int>(i);
        comp.addChildShape(bt::T(c.relPosition - b.com, c.relRotation), c.shape.get());
    }
    b.shapeDirty = false;
    b.massDirty = true;
}

void BulletWorld::RebuildMass(BodyState& b) {
    Rigidbody& rb = *b.rb;
    // Centre of mass: the custom one, or the colliders' volume-weighted centre.
    Vec3 com(0);
    float total = 0;
    for (ColliderState* c : b.children) total += c->volume;
    if (rb.customCenterOfMass_) {
        com = rb.centerOfMass_;
    } else if (!b.children.empty()) {
        for (ColliderState* c : b.children) {
            // Volumes 1 and 3 with centres at x = 0 and x = 4 weigh 0.25 and 0.75, which puts the
            // centre of mass at x = 3. If no collider has volume, all count equally, which also
            // avoids dividing by zero.
            const float w = total > 0 ? c->volume / total : 1.0f / static_cast<float>(b.children.size());
            com += w * (c->relPosition + c->relRotation * c->centroid);
        }
        rb.centerOfMass_ = com;
    }
    if (com != b.com) {
        // The engine frame sits at the centre of mass: move it, keeping the Transform's pose.
        const btTransform frame = b.body->getWorldTransform();
        // The offset is in the body's axes, so it is turned into world axes before it moves the
        // frame. The children below are shifted the other way, so the shapes stay where they were
        // in the world.
        const btVector3 shift = frame.getBasis() * bt::V(com - b.com);
        btTransform moved = frame;
        moved.setOrigin(frame.getOrigin() + shift);
        b.body->setWorldTransform(moved);
        b.body->setInterpolationWorldTransform(moved);
        b.com = com;
    }
    for (size_t i = 0; i < b.children.size(); ++i) {
        const ColliderState& c = *b.children[i];
        b.compound->updateChildTransform(static_cast<int>(i), bt::T(c.relPosition - com, c.relRotation), false);
    }
    b.compound->recalculateLocalAabb();

    // Inertia: each collider's own, moved to the centre of mass, summed (diagonal kept).
    const float mass = rb.mass();
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (ColliderState* c : b.children) {
        const float m = mass * (total > 0 ? c->volume / total : 1.0f / static_cast<float>(b.children.size()));
        btVector3 local(0, 0, 0);
        c->shape->calculateLocalInertia(m, local);
        const btMatrix3x3 r(bt::Q(c->relRotation));
        // Turns the collider's diagonal inertia from its own axes into the body's: R * diag * R
        // transposed.
        const btMatrix3x3 own = r.scaled(local) * r.transpose();
        const btVector3 d = bt::V(c->relPosition + c->relRotation * c->centroid - com);
        const btScalar dd = d.length2();
        // The parallel-axis term, to be multiplied by the collider's mass share. For d = (-3,0,0)
        // the diagonal is 0, 9, 9: an offset along x adds nothing to spin about x, and 9 times the
        // mass about y and z.
        const btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                                -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
        for (int k = 0; k < 3; ++k) sum[k] += own[k] + shift[k] * m;
    }
    btVector3 inertia(sum[0][0], sum[1][1], sum[2][2]);
    // Without colliders the body turns like a solid unit cube, whose inertia is mass / 6 about
    // each axis.
    if (b.children.empty()) inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    // Bullet reads a zero inertia as an axis that cannot turn, so each axis gets a small floor:
    // 0.0002 for a mass of 2.
    inertia.setMax(btVector3(1, 1, 1) * (mass * 1e-4f));
    if (rb.isKinematic())
        b.body->setMassProps(0, btVector3(0, 0, 0));
    else
        b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    const ColliderState* surface = b.children.empty() ? nullptr : b.children.front();
    b.body->setFriction(surface ? surface->collider->friction() : 0.6f);
    b.body->setRestitution(surface ? surface->collider->bounciness() : 0.0f);
    if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
    b.massDirty = false;
    // The load on the wheels depends on mass and centre of mass, so ApplyForces has the sprung
    // masses worked out again.
    b.sprungDirty = true;
}

void BulletWorld::EnterWorld(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool fresh = !b.inWorld;
    // Group and mask are fixed when a body is added, so a change of kind means taking it out and
    // adding it again. Pose and velocity are read from the component only on a first entry; a body
    // already inside keeps its own.
    if (b.inWorld) dynamics_->removeRigidBody(&body);
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (fresh) {
        const Transform& t = rb.transform();
        const Quat q = t.rotation();
        const btTransform frame = bt::T(t.position() + q * b.com, q);
        body.setWorldTransform(frame);
        body.setInterpolationWorldTransform(frame);
        b.stamp = chainStamp(&t, nullptr);
        body.setLinearVelocity(bt::V(rb.velocity_));
        body.setAngularVelocity(bt::V(rb.angularVelocity_));
        ApplyConstraints(b);
    }
    if (rb.isKinematic())
        dynamics_->addRigidBody(&body, group::Kinematic, group::KinematicMask);
    else
        dynamics_->addRigidBody(&body, group::Dynamic, group::DynamicMask);
    // Forced, because a plain setActivationState does not replace DISABLE_DEACTIVATION, and a body
    // that stopped being kinematic could then not fall asleep.
    body.forceActivationState(rb.isKinematic() || !b.wheels.empty() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.inWorld = true;
    b.filterDirty = false;
    b.gravityRevision = 0;
}

void BulletWorld::LeaveWorld(BodyState& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// ---- the step ----

void BulletWorld::SetGravity(const Vec3& g) {
    // Setting the same gravity again must not wake sleeping bodies.
    if (g == gravity_) return;
    gravity_ = g;
    // Bodies compare this number with the one they last used, so ApplyForces updates their gravity
    // only after a change.
    ++gravityRevision_;
    for (auto& b : bodies_)
        if (b->inWorld) b->body->activate();
}

void BulletWorld::Step(Runtime&, float dt) {
    // Written this way round so that a NaN is refused along with zero and negative times.
    if (!(dt > 0)) return;
    Flush();
    SyncFromTransforms();
    Flush();  // a scale change or a re-parenting found while syncing
    DropForbiddenContacts();
    ApplyForces(dt);
    // Emptied just before the step, so Scan does not see hits left from the previous one.
    dispatcher_->sensorHits().clear();
    // With zero substeps allowed, Bullet makes a single step of exactly dt and keeps no leftover
    // time.
    dynamics_->stepSimulation(dt, 0, dt);
    // Comes before the contacts, so Transforms already hold the new poses when Dispatch runs.
    WriteBack();
    contacts_.Scan(*dispatcher_, filter_);
    contacts_.Dispatch();
}

void BulletWorld::DropForbiddenContacts() {
    // Bullet keeps a pair's contact points until the two part; after a layer, the matrix or an
    // ignore changed they would hold the bodies apart. There are few contacts: look every step.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btManifoldPoint& p = m->getContactPoint(0);
        const ColliderState* a = ColliderOf(m->getBody0(), p.m_index0);
        const ColliderState* b = ColliderOf(m->getBody1(), p.m_index1);
        // Only the contact points go; the pair itself stays with the broadphase. If either side
        // does not map to a collider, the manifold is left alone.
        if (a && b && !filter_.Allows(*a, *b)) m->clearManifold();
    }
}

// Brings Transform changes into Bullet before the step. Colliders that need another owner or shape
// are only queued: attaching them here would change the children, attached and statics_ lists
// during the loops. The second Flush in Step does that work.
void BulletWorld::SyncFromTransforms() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        const Transform& t = rb.transform();
        const uint64_t s = chainStamp(&t, nullptr);
        if (s != b.stamp) {  // the game set the Transform (or a parent's): teleport
            const Quat q = t.rotation();
            const btTransform frame = bt::T(t.position() + q * b.com, q);
            body.setWorldTransform(frame);
            // Setting the previous pose too keeps the jump from being read as motion, which would
            // give a kinematic body a huge velocity.
            body.setInterpolationWorldTransform(frame);
            body.activate();
            b.stamp = s;
            dynamics_->updateSingleAabb(&body);
        }
        if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
            const btTransform cur = body.getWorldTransform();
            const Quat oldQ = bt::Q(cur.getRotation());
            const Quat q = rb.hasMoveRotation_ ? rb.moveRotation_ : oldQ;
            // Without a target position, the Transform's own position is worked out from the frame
            // and kept, so a pure rotation turns about the Transform's origin. With com (1,0,0),
            // the Transform at zero and a quarter turn about y, the frame moves from (1,0,0) to
            // (0,0,-1).
            const Vec3 p = rb.hasMovePosition_ ? rb.movePosition_ : bt::V(cur.getOrigin()) - oldQ * b.com;
            const btTransform target = bt::T(p + q * b.com, q);
            body.setWorldTransform(target);
            // Kinematic bodies travel there over the step (Bullet reads the motion as velocity);
            // dynamic ones are simply placed.
            if (!rb.isKinematic()) body.setInterpolationWorldTransform(target);
            body.activate();
            // WriteBack leaves kinematic bodies alone unless this is set, so without it the
            // Transform would not follow the move.
            b.moved = true;
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        }
        // Taken before ApplyForces, so it holds neither this step's impulses nor what the solver
        // does.
        b.preStepVelocity = bt::V(body.getLinearVelocity());
        // Children that moved on the body, or changed layer.
        bool moved = false;
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderState& c = *b.children[i];
            const Transform& ct = *c.transform;
            if (chainStamp(&ct, &t) == c.stamp) continue;
            if (FindOwner(*c.collider) != &b) {  // re-parented away from the body
                c.resolve = true;
                Queue(c);
                continue;
            }
            PlaceFromTransforms(c);
            if (ct.lossyScale() != c.builtScale) {
                c.shapeDirty = true;
                Queue(c);
            }
            moved = true;
        }
        if (moved) {
            // RebuildMass also writes the children's new poses into the compound, so a move needs
            // no RebuildBody.
            b.massDirty = true;
            Queue(b);
        }
        for (ColliderState* c : b.attached) {
            const Transform& ct = *c->transform;
            if (chainStamp(&ct, &t) != c->stamp) {
                if (FindOwner(*c->collider) != &b) {
                    c->resolve = true;
                    Queue(*c);
                    continue;
                }
                // Storing the pose is enough for a move, since ApplyForces places carried objects
                // from it.
                PlaceFromTransforms(*c);
                if (ct.lossyScale() != c->builtScale) {
                    c->shapeDirty = true;
                    Queue(*c);
                }
            }
        }
    }
    for (ColliderState* cp : statics_) {
        ColliderState& c = *cp;
        const Transform& t = *c.transform;
        if (chainStamp(&t, nullptr) == c.stamp) continue;
        PlaceFromTransforms(c);
        if (t.lossyScale() != c.builtScale || FindOwner(*c.collider)) {  // resized, or moved under a body
            // Flush sees a changed scale by itself and builds the shape again, so resolve covers
            // both cases.
            c.resolve = true;
            Queue(c);
            continue;
        }
        btCollisionObject& o = *c.object;
        if (c.role == ColliderState::Role::Static && !c.moving) {
            // From its first move on, the piece is stepped as kinematic so it carries what it
            // touches along with its motion.
            c.moving = true;
            o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
            o.forceActivationState(DISABLE_DEACTIVATION);
        }
        o.setWorldTransform(bt::T(c.relPosition, c.relRotation));
        if (c.role == ColliderState::Role::StaticTrigger) o.setInterpolationWorldTransform(o.getWorldTransform());
        dynamics_->updateSingleAabb(&o);
    }
}

// Runs in three passes: gravity, carried objects and requested forces, then constant forces, then
// wheels. The wheels come last so that WheelSolver works on bodies whose forces and velocity
// changes for this step are already in.
void BulletWorld::ApplyForces(float dt) {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (b.gravityRevision != gravityRevision_) {
            body.setGravity(rb.useGravity() && !rb.isKinematic() ? bt::V(gravity_) : btVector3(0, 0, 0));
            b.gravityRevision = gravityRevision_;
        }
        // Carried objects ride with the body's current pose.
        const btTransform frame = body.getWorldTransform();
        for (ColliderState* c : b.attached) {
            btTransform local = bt::T(c->relPosition - b.com, c->relRotation);
            if (c->role == ColliderState::Role::Wheel) {
                const auto* w = static_cast<const WheelCollider*>(c->collider);
                // Column 1 is the wheel's own y axis in the body's frame. An extension of 0.2 puts
                // the object 0.2 below its attached pose along that axis.
                local.setOrigin(local.getOrigin() - local.getBasis().getColumn(1) * WheelSolver::Extension(*w));
            }
            c->object->setWorldTransform(frame * local);
        }
        if (!rb.hasPending_) continue;
        rb.hasPending_ = false;
        if (!rb.isKinematic()) {
            const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
            // An angular acceleration turns into a torque through the inertia itself, so the
            // inverse that Bullet stores is inverted back, provided its determinant is not zero.
            btMatrix3x3 inertia = invI;
            if (invI.determinant() != 0) inertia = invI.inverse();
            body.applyCentralForce(bt::V(rb.force_ + rb.accel_ * rb.mass()));
            body.applyTorque(bt::V(rb.torque_) + inertia * bt::V(rb.angularAccel_));
            // Impulses are divided by mass and velocity changes are not: an impulse of 4 on a mass
            // of 2 adds 2, a velocity change of 4 adds 4. The factor drops frozen axes, which
            // setLinearVelocity would not do by itself.
            const btVector3 dv =
                (bt::V(rb.impulse_) * body.getInvMass() + bt::V(rb.velocityChange_)) * body.getLinearFactor();
            const btVector3 dw =
                (invI * bt::V(rb.angularImpulse_) + bt::V(rb.angularVelocityChange_)) * body.getAngularFactor();
            body.setLinearVelocity(body.getLinearVelocity() + dv);
            body.setAngularVelocity(body.getAngularVelocity() + dw);
            body.activate();
        }
        // Cleared for kinematic bodies as well, so requests made while kinematic do not go off
        // once the body turns dynamic.
        rb.force_ = rb.torque_ = rb.accel_ = rb.angularAccel_ = Vec3(0);
        rb.impulse_ = rb.angularImpulse_ = rb.velocityChange_ = rb.angularVelocityChange_ = Vec3(0);
    }
    for (ConstantForce* f : constantForces_) {
        if (!f->isActiveAndEnabled()) continue;
        Rigidbody* rb = f->gameObject().GetComponent<Rigidbody>();
        if (!rb || !rb->state_ || !rb->state_->inWorld || rb->isKinematic()) continue;
        btRigidBody& body = *rb->state_->body;
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // The relative parts are given in the body's axes, and the basis turns them into world
        // axes.
        body.applyCentralForce(bt::V(f->force) + basis * bt::V(f->relativeForce));
        body.applyTorque(bt::V(f->torque) + basis * bt::V(f->relativeTorque));
        body.activate();
    }
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.inWorld || b.wheels.empty()) continue;
        if (b.sprungDirty) WheelSolver::UpdateSprungMasses(b);
        for (ColliderState* c : b.attached)
            if (c->role == ColliderState::Role::Wheel) WheelSolver::Step(*this, b, *c, dt);
    }
}

void BulletWorld::WriteBack() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        // Kinematic bodies are where their Transform says unless MovePosition sent them on.
        const bool kinematic = body.isKinematicObject();
        // A sleeping body has not moved, so its Transform, and with it the change stamp, stays
        // untouched.
        if (!body.isActive() || (kinematic && !b.moved)) continue;
        b.moved = false;
        Transform& t = b.rb->transform();
        const btTransform& frame = body.getWorldTransform();
        const Quat q = glm::normalize(bt::Q(frame.getRotation()));
        // Goes back from the centre of mass to the Transform: an unrotated frame at (0,5,0) with
        // com (0,1,0) gives (0,4,0).
        const Vec3 p = bt::V(frame.getOrigin()) - q * b.com;
        t.SetPosition(p);
        t.SetRotation(q);
        // Read after both setters, so the next SyncFromTransforms does not take this write for a
        // teleport by the game.
        b.stamp = chainStamp(&t, nullptr);
        if (!kinematic) dynamics_->updateSingleAabb(&body);
        // Carried triggers follow at once, so queries between steps find them where the body is.
        for (ColliderState* c : b.attached)
            if (c->role == ColliderState::Role::BodyTrigger) {
                c->object->setWorldTransform(frame * bt::T(c->relPosition - b.com, c->relRotation));
                dynamics_->updateSingleAabb(c->object.get());
            }
    }
}

void BulletWorld::SceneUnloading(Scene& scene) { contacts_.DropScene(scene); }

}  // namespace st
