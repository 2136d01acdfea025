/*
 * Decides whether two colliders may touch, from a bit mask per layer and a map of ignored pairs.
 * Allows joins both tests, and ChildPairAllowed applies it to the parts of compound shapes through
 * Bullet's global callbacks. Each collider's ignoreCount_ mirrors its entries in the map, so map
 * and counts must change together.
 */
#include "platform/physics/CollisionFilter.h"

#include "platform/physics/BulletIncludes.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"

namespace st {
bool CollisionFilter::ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderState* ca = BulletWorld::ShapeOwner(a);
    const ColliderState* cb = BulletWorld::ShapeOwner(b);
    if (!ca || !cb || !ca->collider->world_) return true;  // query shapes have no owner
    return ca->collider->world_->filter().Allows(*ca, *cb);
}

CollisionFilter::CollisionFilter() {
    // All bits set: every layer collides with every other until told otherwise.
    for (uint32_t& r : rows_) r = ~0u;
}

void CollisionFilter::InstallChildCallback() {
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

void CollisionFilter::SetLayersCollide(int a, int b, bool collide) {
    // Layers wrap at 32, so 33 means 1. Both rows are written below to keep the matrix symmetric,
    // as LayersCollide reads only one of them.
    a &= 31;
    b &= 31;
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

uint64_t CollisionFilter::Key(const Collider& a, const Collider& b) {
    uint64_t x = a.creationSeq(), y = b.creationSeq();
    // The smaller number goes in the high half, so colliders 7 and 3 give the same key in either
    // order.
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

bool CollisionFilter::SetIgnored(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return false;
    const uint64_t k = Key(a, b);
    auto it = ignored_.find(k);
    if (ignore) {
        if (it != ignored_.end()) return false;
        ignored_.emplace(k, std::make_pair(Ref<Collider>(&a), Ref<Collider>(&b)));
        ++a.ignoreCount_;
        ++b.ignoreCount_;
        return true;
    }
    if (it == ignored_.end()) return false;
    ignored_.erase(it);
    --a.ignoreCount_;
    --b.ignoreCount_;
    return true;
}

bool CollisionFilter::Ignored(const Collider& a, const Collider& b) const {
    // An ignored pair raises both counts, so a zero on either side settles it without a map
    // lookup.
    if (a.ignoreCount_ == 0 || b.ignoreCount_ == 0) return false;
    return ignored_.count(Key(a, b)) != 0;
}

void CollisionFilter::Forget(Collider& c) {
    if (c.ignoreCount_ == 0) return;
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        auto& [ra, rb] = it->second;
        if (ra.get() == &c || rb.get() == &c) {
            Collider* other = ra.get() == &c ? rb.get() : ra.get();
            // The partner lives on, so its count must drop with the entry; the count of c is
            // zeroed once after the loop.
            if (other) --other->ignoreCount_;
            it = ignored_.erase(it);
        } else {
            ++it;
        }
    }
    c.ignoreCount_ = 0;
}

bool CollisionFilter::Allows(const ColliderState& a, const ColliderState& b) const {
    if (!LayersCollide(a.layer(), b.layer())) return false;
    return !Ignored(*a.collider, *b.collider);
}

}  // namespace st
