#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace st {

// A scene's sky, ambient light and fog, as the scene file sets them; applied to RenderSettings
// when it is switched on.
class RenderEnvironment : public Component {
public:
    MaterialPtr skybox;
    Vec3 ambientLight{0.42f, 0.45f, 0.52f};
    Vec4 groundAmbientLight{0, 0, 0, 0};  // alpha 0: a warm share of the ambient light
    bool fog = true;
    Vec4 fogColor{0, 0, 0, 0};
    float fogStartDistance = 60.0f;
    float fogEndDistance = 420.0f;

    void Apply() const;
    void OnEnable() override { Apply(); }
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
