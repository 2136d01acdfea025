#pragma once
#include "platform/physics/Collider.h"

namespace st {

class BoxCollider final : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s);  // negative components are taken as their size

    ColliderShape shape() const override;

private:
    Vec3 center_{0};
    Vec3 size_{1};
};

}  // namespace st
