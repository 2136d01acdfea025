/*
 * Holds the settings common to all colliders and ties a collider to the physics world. OnEnable
 * registers it with the current world; while world_ is set, changes to trigger flag, shape and
 * surface are passed on to it. attachedRigidbody answers from the Transform chain alone, while
 * bounds needs the engine state behind state_.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace st {
namespace {
// Counts up with each collider constructed; contact pairs and ignore keys are built from these
// numbers.
uint32_t g_nextSeq = 1;
}  // namespace

Collider::Collider() : seq_(g_nextSeq++) {}

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
    if (ignoreCount_ > 0)  // destroyed without ever waking: still leave the ignore list
        if (BulletWorld* w = PhysicsSystem::Current()) w->filter().Forget(*this);
}

std::string Collider::Where() const { return typeName() + " on \"" + gameObject().path() + "\""; }

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    if (world_) world_->ColliderShapeChanged(*this);
}

void Collider::SetFriction(float f) {
    const auto where = [this] { return Where(); };
    friction_ = checks::Range(where, "friction", f, 0, 10, friction_);
    if (world_) world_->ColliderSurfaceChanged(*this);
}

void Collider::SetBounciness(float b) {
    const auto where = [this] { return Where(); };
    bounciness_ = checks::Range(where, "bounciness", b, 0, 1, bounciness_);
    if (world_) world_->ColliderSurfaceChanged(*this);
}

void Collider::SetContactOffset(float d) {
    const auto where = [this] { return Where(); };
    // Unlike friction and bounciness, the offset is stored without telling the world.
    contactOffset_ = checks::Range(where, "contactOffset", d, 0, 10, contactOffset_);
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderShapeChanged(*this);
}

// The search starts at the collider's own object, so a body there wins over one on a parent.
// Disabled or inactive bodies are passed over and the search goes on upward.
Rigidbody* Collider::attachedRigidbody() const {
    // Walked each time so it is right before the world has seen the collider.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    Bounds b;
    b.center = transform().position();
    if (!world_) return b;
    world_->Flush();
    // Read after the flush, so that what the flush changes is seen.
    const ColliderState* s = state_;
    if (!s || !s->shape) return b;
    btTransform pose;
    // A child has no engine object of its own, so its pose is built from the body's. Bullet places
    // a body by its centre of mass: with com at y 1 and relPosition at y 3, the child sits 2 above
    // the body's origin.
    if (s->role == ColliderState::Role::Child && s->owner)
        pose = s->owner->body->getWorldTransform() * bt::T(s->relPosition - s->owner->com, s->relRotation);
    else if (s->object)
        pose = s->object->getWorldTransform();
    else
        return b;
    btVector3 lo, hi;
    s->shape->getAabb(pose, lo, hi);
    b.center = bt::V((lo + hi) * 0.5f);
    b.extents = bt::V((hi - lo) * 0.5f);
    return b;
}

void Collider::OnEnable() {
    if (BulletWorld* w = PhysicsSystem::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // With world_ null, the current world is told instead, so a collider outside any world is
    // still reported.
    if (BulletWorld* w = world_ ? world_ : PhysicsSystem::Current()) w->ColliderDestroyed(*this);
}

ST_COMPONENT(Collider) {
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
    t.Property("friction", &Collider::friction, &Collider::SetFriction);
    t.Property("bounciness", &Collider::bounciness, &Collider::SetBounciness);
    t.Property("contactOffset", &Collider::contactOffset, &Collider::SetContactOffset);
}

}  // namespace st
