#pragma once
// Private to the physics layer.
#include "platform/physics/BulletIncludes.h"

namespace st {

// Yes-or-no overlap of two shapes for trigger pairs, in closed form for boxes and spheres (what
// triggers and most colliders are). Triggers need no contact points, so these pairs skip
// Bullet's narrow phase altogether.
class SensorOverlap {
public:
    static bool Handles(const btCollisionShape& s) {
        const int t = s.getShapeType();
        return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE;
    }
    // Both shapes must be Handles(); true when they truly overlap (touching is not enough).
    static bool Overlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                        const btTransform& tb);
};

}  // namespace st
