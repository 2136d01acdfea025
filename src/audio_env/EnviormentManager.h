#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace st {

// The scene's sky manager: switches the sky (with its sun colour, ambient light and fog)
// between the materials of `SkyBoxMaterial`.
class EnviormentManager : public Component {
public:
    static Ref<EnviormentManager> instance;

    std::vector<MaterialPtr> SkyBoxMaterial;

    void Awake() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    // Makes material `a` the scene's sky; an index outside the list is logged and ignored.
    void SetSkyBox(int a);
};

}  // namespace st
