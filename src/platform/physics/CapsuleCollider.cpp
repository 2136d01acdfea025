/*
 * Checks and stores the dimensions of a capsule and copies them into a ColliderShape for the
 * physics layer. The setters hand the new value and the stored one to a check, then call
 * ShapeChanged so that a world holding the collider hears of it.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsChecks.h"

namespace st {

void CapsuleCollider::SetCenter(Vec3 c) {
    // Passed as a callable, so the path text is built only if the check calls it.
    const auto where = [this] { return Where(); };
    for (int i = 0; i < 3; ++i) center_[i] = checks::Finite(where, "center", c[i], center_[i]);
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    const auto where = [this] { return Where(); };
    radius_ = checks::Range(where, "radius", r, 0, 1e6f, radius_);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    const auto where = [this] { return Where(); };
    height_ = checks::Range(where, "height", h, 0, 1e6f, height_);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // A bad axis leaves before ShapeChanged: the old direction stays and the world is not told.
    if (axis < 0 || axis > 2) {
        Log::Warning(Where() + ": direction " + std::to_string(axis) + " is not an axis (0 x, 1 y, 2 z); kept " +
                     std::to_string(direction_));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    // Fields that mean nothing for a capsule, such as the mesh pointers, keep their defaults.
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

ST_COMPONENT(CapsuleCollider) {
    t.Base<Collider>();
    t.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
    t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    t.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    t.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace st
