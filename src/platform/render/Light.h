#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

class RenderWorld;

// The sun: a directional light shining along its object's +z. The first active one lights
// the scene and casts the shadow.
class Light : public Component {
public:
    ~Light() override;

    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0 none, 1 black
    float shadowDistance = 90.0f;  // metres from the camera that get shadows

    Vec3 direction() const { return transform().forward(); }

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCalls() const override { return false; }

private:
    RenderWorld* world_ = nullptr;
};

}  // namespace st
