#pragma once
// Private to the physics layer.
#include <utility>
#include <vector>

#include "platform/physics/BulletIncludes.h"

namespace st {

class CollisionFilter;
struct ColliderState;

// Bullet's dispatcher plus our rules: parts of one body never meet, and single-collider
// objects go through the layer matrix and the ignore list before any narrow-phase work
// (compound children are tested one by one in the compound callback). Trigger pairs of boxes
// and spheres are settled here in closed form and listed, without contact manifolds.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    using SensorHit = std::pair<ColliderState*, ColliderState*>;

    FilteringDispatcher(btCollisionConfiguration* config, const CollisionFilter& filter);
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

    // Trigger overlaps found by the last step's narrow phase (cleared before each step).
    std::vector<SensorHit>& sensorHits() { return sensorHits_; }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool TestSensors(const btCollisionObject* a, const btCollisionObject* b);

    const CollisionFilter& filter_;
    std::vector<SensorHit> sensorHits_;
};

}  // namespace st
