#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// Carries a body along a path of points while enabled, at `speed`, from the first point on;
// disabled, it stops where it is. It sets only the position (on the ground under the path
// when `followGround`), never the rotation: whatever turns the body (zones along the road)
// leaves it on its path. A kinematic body is moved through the physics step, so its triggers
// report as it goes.
class WaypointMover : public Component {
public:
    std::vector<Vec3> points;  // world positions in travel order
    float speed = 20;          // m/s
    bool followGround = true;
    int groundMask = ~(1 << 2);  // layers the ground probe sees
    float groundOffset = 0.5f;   // the body's origin above the ground
    float groundProbe = 4;       // how far above and below the path the ground may be

    int next = 1;  // index of the point being approached
    float travelled = 0;

    void OnEnable() override;
    void FixedUpdate() override;
    bool finished() const { return next >= static_cast<int>(points.size()); }
    // Back to the first point (as when the level starts).
    void Restart();

private:
    Vec3 Ground(const Vec3& onPath) const;
    Vec3 onPath_{0};  // where on the path it is (the body rides above it)
    bool placed_ = false;
};

}  // namespace st
