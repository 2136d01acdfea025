/*
 * Keeps a sphere collider's settings and describes them to the physics layer. Each setter checks
 * the new value, stores the result and only then calls ShapeChanged. The registered properties use
 * the same setters, so setting them by name runs the same checks.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsChecks.h"

namespace st {

void SphereCollider::SetCenter(Vec3 c) {
    const auto where = [this] { return Where(); };
    for (int i = 0; i < 3; ++i) center_[i] = checks::Finite(where, "center", c[i], center_[i]);
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    const auto where = [this] { return Where(); };
    // Zero is within the range; ShapeBuilder raises the final radius to at least 0.0001.
    radius_ = checks::Range(where, "radius", r, 0, 1e6f, radius_);
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

ST_COMPONENT(SphereCollider) {
    t.Base<Collider>();
    t.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

}  // namespace st
