#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace st {

// A bank of cloud over the track: shown at `startingAlphaValue` when the scene starts, fading
// away over 3 s once anything drives into it. The material is shared: every cloud using it fades.
class Clouds : public Component {
public:
    float startingAlphaValue = 1;
    MaterialPtr cloudsMaterial;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

private:
    void FadeTo(float alpha, float seconds);
};

}  // namespace st
