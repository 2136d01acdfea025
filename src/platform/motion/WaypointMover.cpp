/*
 * Walks a point along the straight lines between waypoints and places the body on the ground at
 * that point. The point is kept in onPath_, apart from the body, so ground height and offset do
 * not disturb the distance covered. OnEnable starts the path once through Restart, FixedUpdate
 * advances it, and both get the body's position from Ground.
 */
#include "platform/motion/WaypointMover.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace st {

ST_COMPONENT(WaypointMover) {
    t.Field("points", &WaypointMover::points);
    t.Field("speed", &WaypointMover::speed);
    t.Field("followGround", &WaypointMover::followGround);
    t.Field("groundMask", &WaypointMover::groundMask);
    t.Field("groundOffset", &WaypointMover::groundOffset);
    t.Field("groundProbe", &WaypointMover::groundProbe);
}

void WaypointMover::OnEnable() {
    // The first time it is switched on the body is put at the start of its path; later it
    // goes on from where it was stopped.
    if (!placed_) Restart();
}

void WaypointMover::Restart() {
    placed_ = true;
    // Point 0 is the start, so the first target is 1; a path of one point is finished at once.
    next = 1;
    travelled = 0;
    if (points.empty()) return;
    onPath_ = points[0];
    transform().SetPosition(Ground(onPath_));
}

Vec3 WaypointMover::Ground(const Vec3& onPath) const {
    if (!followGround) return onPath + Vec3(0, groundOffset, 0);
    RaycastHit hit;
    // Starts above the path and casts twice that distance down: a probe of 4 covers 4 units above
    // to 4 below.
    const Vec3 from = onPath + Vec3(0, groundProbe, 0);
    if (Physics::Raycast(from, Vec3(0, -1, 0), hit, groundProbe * 2, groundMask, QueryTriggerInteraction::Ignore))
        return hit.point + Vec3(0, groundOffset, 0);
    return onPath + Vec3(0, groundOffset, 0);  // no ground here (a gap): keep to the path
}

void WaypointMover::FixedUpdate() {
    if (finished() || points.empty()) return;
    float step = speed * Time::fixedDeltaTime();
    auto* rb = gameObject().GetComponent<Rigidbody>();
    Vec3 onPath = onPath_;
    // Carries the rest of a step past a waypoint: with step 5 and the target 3 away, 2 go towards
    // the next. Repeated points have len 0 and are passed without a division.
    while (step > 0 && !finished()) {
        const Vec3 target = points[static_cast<size_t>(next)];
        const Vec3 d = target - onPath;
        const float len = glm::length(d);
        if (len <= step) {
            onPath = target;
            step -= len;
            travelled += len;
            ++next;
        } else {
            onPath += d * (step / len);
            travelled += step;
            step = 0;
        }
    }
    onPath_ = onPath;
    const Vec3 p = Ground(onPath);
    if (rb && rb->isKinematic())
        rb->MovePosition(p);
    else
        transform().SetPosition(p);
}

}  // namespace st
