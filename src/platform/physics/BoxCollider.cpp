/*
 * Stores a box's centre and size and hands them out as a shape description, reporting each change
 * through ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsChecks.h"

namespace st {

void BoxCollider::SetCenter(Vec3 c) {
    const auto where = [this] { return Where(); };
    for (int i = 0; i < 3; ++i) center_[i] = checks::Finite(where, "center", c[i], center_[i]);
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
    const auto where = [this] { return Where(); };
    for (int i = 0; i < 3; ++i) {
        const float v = checks::Finite(where, "size", s[i], size_[i]);
        // A negative size is mirrored, not refused: -2 is stored as 2, so the half extents do not
        // go negative.
        if (v < 0) Log::Warning(Where() + ": size " + checks::Num(v) + " is negative; using " + checks::Num(-v));
        size_[i] = std::fabs(v);
    }
    // Called after all three components are stored, so shape() already gives the new box.
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.halfExtents = size_ * 0.5f;
    return s;
}

ST_COMPONENT(BoxCollider) {
    t.Base<Collider>();
    t.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
    t.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace st
