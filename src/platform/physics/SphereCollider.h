/*
 * Keeps the centre and unscaled radius of a sphere collider and hands them on as a ColliderShape.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace st {

class SphereCollider final : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    ColliderShape shape() const override;

private:
    Vec3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace st
