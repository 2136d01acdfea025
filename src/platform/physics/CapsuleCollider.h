#pragma once
#include "platform/physics/Collider.h"

namespace st {

// A capsule along one local axis; `height` runs end to end, caps included.
class CapsuleCollider final : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0 x, 1 y, 2 z

    ColliderShape shape() const override;

private:
    Vec3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace st
