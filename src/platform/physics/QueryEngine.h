#pragma once
// Private to the physics layer.
#include <vector>

#include "platform/physics/BulletIncludes.h"
#include "platform/physics/ColliderState.h"

namespace st {

class BulletWorld;
class Collider;

// What a query may hit.
struct QueryMask {
    int groups = 0;  // broadphase groups searched
    int layerMask = ~0;
    bool triggers = false;
    const BodyState* skipBody = nullptr;   // never this body's parts (a wheel's own car)
    const ColliderState* asker = nullptr;  // also run the pair filter against this collider
};

struct QueryHit {
    ColliderState* collider = nullptr;
    float fraction = 1;  // along the cast, 0..1
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

// Ray casts, box sweeps and sphere overlaps over the world's broadphase, with closed-form tests
// for boxes and spheres (most of what a track is made of) and Bullet's own for the rest.
// Colliders a cast starts inside are not hit.
class QueryEngine {
public:
    static bool Ray(BulletWorld& w, const btVector3& from, const btVector3& to, const QueryMask& mask, QueryHit& hit);
    static bool BoxSweep(BulletWorld& w, const btVector3& halfExtents, const btTransform& from, const btVector3& to,
                         const QueryMask& mask, QueryHit& hit);
    // Fills `out` (when given) with each overlapping collider once; returns whether any overlaps.
    static bool SphereOverlap(BulletWorld& w, const btVector3& center, float radius, const QueryMask& mask,
                              std::vector<Collider*>* out);
};

}  // namespace st
