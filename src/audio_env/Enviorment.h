#pragma once
#include "audio_env/SkyBox.h"
#include "platform/core/Component.h"

namespace st {

// A level's own sky: on its first frame it asks the sky manager for `_currentSkyBox`.
class Enviorment : public Component {
public:
    static Ref<Enviorment> instance;

    SkyBox _currentSkyBox = SkyBox::SkyBox1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
