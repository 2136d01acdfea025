#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace st {

class Rigidbody;
class BulletWorld;
struct ColliderState;

// Base of every collider. A collider belongs to the nearest Rigidbody on its object or above
// it; without one it is static geometry (moved, if its Transform moves, as a kinematic piece).
// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding. Pairs that end
// because a collider was disabled, deactivated or teleported report their exit at the next step;
// when the collider was destroyed by then, the exit names a stand-in with its name, tag, layer
// and trigger flag (on an inactive object, with no body).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Surface: friction (0 and up, usually below 1) and bounciness 0..1; the average of both
    // sides is used. A body takes the values of its first solid collider.
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    // How near a surface counts as touching (wheels extend their reach by it).
    float contactOffset() const { return contactOffset_; }
    void SetContactOffset(float d);

    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as the physics world last placed it (its Transform's
    // pose before it is in a world).
    Bounds bounds() const;

    // The shape in the object's own space; subclasses describe themselves.
    virtual ColliderShape shape() const = 0;

    // Creation order; orders contact pairs so callbacks run in the same order every run.
    uint32_t creationSeq() const { return seq_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    // "BoxCollider on \"Track/Ramp\"" for messages.
    std::string Where() const;

protected:
    Collider();
    // Subclasses call this after a change to their shape fields.
    void ShapeChanged();

private:
    friend class BulletWorld;
    friend class CollisionFilter;
    friend class WheelSolver;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    float contactOffset_ = 0.01f;
    uint32_t seq_;
    int ignoreCount_ = 0;  // IgnoreCollision pairs naming this collider
    BulletWorld* world_ = nullptr;
    ColliderState* state_ = nullptr;
};

}  // namespace st
