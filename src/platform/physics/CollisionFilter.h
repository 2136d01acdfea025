#pragma once
// Private to the physics layer.
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/core/Ref.h"

class btCollisionShape;

namespace st {

class Collider;
struct ColliderState;

// Who may touch whom: the 32 x 32 layer matrix and the pairs of colliders told to ignore each
// other. Consulted for every engine pair each step, so the common case is two bit tests.
class CollisionFilter {
public:
    CollisionFilter();

    bool LayersCollide(int a, int b) const { return (rows_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);

    // True when the state changed.
    bool SetIgnored(Collider& a, Collider& b, bool ignore);
    bool Ignored(const Collider& a, const Collider& b) const;
    // A destroyed collider leaves the list (its partners' counts go down).
    void Forget(Collider& c);

    bool Allows(const ColliderState& a, const ColliderState& b) const;

    // Installs the per-child test for compound shapes (Bullet keeps it in a global).
    static void InstallChildCallback();

private:
    static bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b);
    static uint64_t Key(const Collider& a, const Collider& b);
    uint32_t rows_[32];
    std::unordered_map<uint64_t, std::pair<Ref<Collider>, Ref<Collider>>> ignored_;
};

}  // namespace st
