#pragma once
#include <limits>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit.h"

namespace st {

class Collider;

// Whether a query may hit triggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Queries and settings of the running world's physics. Queries see the world as the last
// physics step left it, plus colliders added since. Without a running world they hit nothing.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vec3 gravity();  // (0, -9.81, 0) until changed
    static void SetGravity(const Vec3& g);
    // Whether queries with UseGlobal hit triggers; off by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // The closest hit along the ray within maxDistance. Colliders the ray starts inside are not hit.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a box (half extents, turned by orientation) from center along direction; the closest
    // hit within maxDistance. Colliders the box overlaps at the start are not hit.
    static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                        const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider overlapping the sphere, each once, into `results` (cleared first); returns
    // the count. Reuse the vector to avoid allocating.
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                             int layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vec3& center, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Stops (or restores) contacts and trigger callbacks between two colliders. Kept until one
    // of them is destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    // The layer collision matrix (32 x 32, symmetric; everything collides by default).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace st
