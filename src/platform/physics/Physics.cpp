/*
 * The static front of the physics layer: it checks and tidies the caller's arguments, finds the
 * running world and passes the work on. Casts and overlaps go to QueryEngine, and cast hits are
 * turned into RaycastHit by one shared helper. Settings go to the world itself or to its collision
 * filter. Without a world, queries find nothing and setters do nothing.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/QueryEngine.h"
#include "platform/physics/Rigidbody.h"

namespace st {
namespace {
// Casts longer than this are cut here: a float hit fraction keeps millimetres over it.
constexpr float kMaxCast = 1e4f;

// Queries fetch the world through here so that it is flushed before they look at it. The settings
// functions go to PhysicsSystem::Current() directly and skip the flush.
BulletWorld* world() {
    BulletWorld* w = PhysicsSystem::Current();
    if (w) w->Flush();
    return w;
}

// Ignore and Collide override the world's setting; UseGlobal alone consults it.
QueryMask makeMask(const BulletWorld& w, int layerMask, QueryTriggerInteraction t) {
    QueryMask m;
    m.layerMask = layerMask;
    m.triggers =
        t == QueryTriggerInteraction::Collide || (t == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    // The groups reject whole broadphase proxies early, while m.triggers is checked again for each
    // collider.
    m.groups = group::Solid | (m.triggers ? group::Triggers : 0);
    return m;
}

// Normalises the direction and bounds the length; false when there is nothing to cast.
bool castSpan(const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
    const float len = glm::length(direction);
    // The comparisons are negated so that NaN fails them too: a NaN length or distance ends here
    // instead of reaching Bullet.
    if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0)) return false;
    dir = direction / len;
    // The default infinite distance becomes 10000, and so does 50000; 25 stays 25.
    length = std::isfinite(maxDistance) ? std::min(maxDistance, kMaxCast) : kMaxCast;
    return true;
}

// Shared by both casts. The distance is passed in because each cast measures it differently.
void fill(ColliderState& c, const Vec3& point, const Vec3& normal, float distance, int triangle, RaycastHit& hit) {
    hit.collider = c.collider;
    hit.rigidbody = c.owner ? c.owner->rb : nullptr;
    hit.transform = &c.collider->transform();
    hit.point = point;
    // A zero normal is kept as it is, since normalising it would divide by zero.
    hit.normal = glm::length(normal) > 0 ? glm::normalize(normal) : normal;
    hit.distance = distance;
    hit.triangleIndex = triangle;
}
}  // namespace

Vec3 Physics::gravity() {
    BulletWorld* w = PhysicsSystem::Current();
    return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    // One bad component refuses the whole vector, so the old gravity is never mixed with the new.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Warning("Physics.gravity must be finite numbers; kept the old one");
        return;
    }
    if (BulletWorld* w = PhysicsSystem::Current()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    BulletWorld* w = PhysicsSystem::Current();
    return w && w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool on) {
    if (BulletWorld* w = PhysicsSystem::Current()) w->queriesHitTriggers = on;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before the early returns, so a miss doesn't leave the caller's previous hit in
    // place.
    hit = RaycastHit{};
    BulletWorld* w = world();
    Vec3 dir;
    float length;
    if (!w || !castSpan(direction, maxDistance, dir, length)) return false;
    QueryHit q;
    const btVector3 from = bt::V(origin);
    if (!QueryEngine::Ray(*w, from, bt::V(origin + dir * length), makeMask(*w, layerMask, triggers), q)) return false;
    const Vec3 point = bt::V(q.point);
    // dir has length 1, so the dot product is the distance along the ray in world units, whatever
    // the length of the caller's direction.
    fill(*q.collider, point, bt::V(q.normal), glm::dot(point - origin, dir), q.triangle, hit);
    return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    BulletWorld* w = world();
    Vec3 dir;
    float length;
    if (!w || !castSpan(direction, maxDistance, dir, length)) return false;
    // Negative extents count as positive, and a flat box is given a tiny thickness: (1, 0, -2)
    // becomes (1, 0.0001, 2).
    const Vec3 h = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    const Quat q = glm::normalize(orientation);
    QueryHit qh;
    if (!QueryEngine::BoxSweep(*w, bt::V(h), bt::T(center, q), bt::V(center + dir * length),
                               makeMask(*w, layerMask, triggers), qh))
        return false;
    // Here the distance is how far the box travelled, not how far the contact point is from its
    // centre: a fraction of 0.25 over a length of 20 gives 5.
    fill(*qh.collider, bt::V(qh.point), bt::V(qh.normal), qh.fraction * length, qh.triangle, hit);
    return true;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, int layerMask,
                           QueryTriggerInteraction triggers) {
    // Cleared even when the query is refused below, so an old list can't pass for a new answer.
    results.clear();
    BulletWorld* w = world();
    if (!w || !(radius > 0) || !std::isfinite(radius)) return 0;
    QueryEngine::SphereOverlap(*w, bt::V(center), radius, makeMask(*w, layerMask, triggers), &results);
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    BulletWorld* w = world();
    if (!w || !(radius > 0) || !std::isfinite(radius)) return false;
    // With a null list the engine only reports whether something was touched.
    return QueryEngine::SphereOverlap(*w, bt::V(center), radius, makeMask(*w, layerMask, triggers), nullptr);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    BulletWorld* w = PhysicsSystem::Current();
    if (!w) return;
    w->filter().SetIgnored(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    BulletWorld* w = PhysicsSystem::Current();
    return w && w->filter().Ignored(a, b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    BulletWorld* w = PhysicsSystem::Current();
    if (!w) return;
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Warning("Physics.IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(layer1) + ", " +
                     std::to_string(layer2) + "); ignored");
        return;
    }
    // The filter stores which layers collide, the opposite of this call's flag, hence the negation
    // here and in the getter.
    w->filter().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    BulletWorld* w = PhysicsSystem::Current();
    return w && !w->filter().LayersCollide(layer1, layer2);
}

}  // namespace st
