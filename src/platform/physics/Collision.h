#pragma once
#include <array>

#include "platform/core/Transform.h"

namespace st {

class Collider;
class Rigidbody;
class GameObject;

// One point of contact, seen from the receiving side: the normal points from the other
// collider toward this one.
struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive. The pointers are valid during the callback only;
// keep a Ref<> to anything needed later.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body (null for static geometry)
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other collider's transform
    Collider* thisCollider = nullptr;  // the receiving side's collider
    // Velocity of the other body relative to this one (other minus this), before the step's
    // contact response: its length is the impact speed.
    Vec3 relativeVelocity{0};
    // Total impulse the contact applied this step, toward this side.
    Vec3 impulse{0};
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;  // 0 on exit

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace st
