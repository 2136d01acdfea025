/*
 * Decides what happens to each pair of objects the broadphase reports. Pairs with a sensor
 * collider on either side are filtered first and then, if every shape allows it, settled by
 * closed-form overlap tests whose hits collect in a list. The rest go to Bullet's default
 * callback, which asks needsCollision and so passes the same filter.
 */
#include "platform/physics/FilteringDispatcher.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/SensorOverlap.h"

namespace st {
namespace {
bool isSensor(const ColliderState* c) {
    return c && (c->role == ColliderState::Role::StaticTrigger || c->role == ColliderState::Role::BodyTrigger ||
                 c->role == ColliderState::Role::Wheel);
}

// Calls fn(collider, shape, worldTransform) for each collider of an engine object.
template <class Fn>
bool eachCollider(const btCollisionObject* obj, Fn&& fn) {
    // An object that is itself one collider is visited once, with its whole shape.
    if (ColliderState* c = BulletWorld::ColliderOf(obj, -1))
        return fn(*c, *obj->getCollisionShape(), obj->getWorldTransform());
    const BodyState* b = BulletWorld::BodyOf(obj);
    if (!b) return true;
    const auto* comp = static_cast<const btCompoundShape*>(obj->getCollisionShape());
    // Child shape i belongs to children[i], so the loop stops at the shorter of the two lists.
    for (int i = 0; i < comp->getNumChildShapes() && static_cast<size_t>(i) < b->children.size(); ++i)
        if (!fn(*b->children[static_cast<size_t>(i)], *comp->getChildShape(i),
                obj->getWorldTransform() * comp->getChildTransform(i)))
            return false;
    return true;
}
}  // namespace

FilteringDispatcher::FilteringDispatcher(btCollisionConfiguration* config, const CollisionFilter& filter)
    : btCollisionDispatcher(config), filter_(filter) {
    // Bullet takes a plain function pointer here, so the callback is static and gets this object
    // back by casting the dispatcher it is handed.
    setNearCallback(&FilteringDispatcher::NearCallback);
}

bool FilteringDispatcher::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const BodyState* ba = BulletWorld::BodyOf(a);
    // Two objects without a body both give null, which must not count as the same body.
    if (ba && ba == BulletWorld::BodyOf(b)) return false;
    const ColliderState* ca = BulletWorld::ColliderOf(a, -1);
    const ColliderState* cb = BulletWorld::ColliderOf(b, -1);
    // If either side is a compound there is no single collider to ask about, so the pair passes
    // here.
    return !(ca && cb) || filter_.Allows(*ca, *cb);
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && PairAllowed(a, b);
}

bool FilteringDispatcher::TestSensors(const btCollisionObject* a, const btCollisionObject* b) {
    // Only when every shape on both sides has a closed form; otherwise Bullet does the pair.
    auto handled = [](ColliderState&, const btCollisionShape& s, const btTransform&) {
        return SensorOverlap::Handles(s);
    };
    // Both sides are checked before a hit is listed, so a pair handed on to Bullet leaves nothing
    // in the list.
    if (!eachCollider(a, handled) || !eachCollider(b, handled)) return false;
    eachCollider(a, [&](ColliderState& ca, const btCollisionShape& sa, const btTransform& ta) {
        return eachCollider(b, [&](ColliderState& cb, const btCollisionShape& sb, const btTransform& tb) {
            // The filter is asked again for each combination, since PairAllowed lets compounds
            // through unasked.
            if (filter_.Allows(ca, cb) && SensorOverlap::Overlap(sa, ta, sb, tb)) sensorHits_.emplace_back(&ca, &cb);
            return true;
        });
    });
    return true;
}

void FilteringDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto& self = static_cast<FilteringDispatcher&>(d);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (isSensor(BulletWorld::ColliderOf(a, -1)) || isSensor(BulletWorld::ColliderOf(b, -1))) {
        // Tested even while both sides sleep: a body asleep in a trigger is still in it.
        if (!self.PairAllowed(a, b)) return;
        // True means settled, even with no overlap found.
        if (self.TestSensors(a, b)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

}  // namespace st
