#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace st {

// Lights the whole scene while it is switched on, as a lightning flash does: `intensity`
// (0..1) of extra light at once, dying away at `decay` per second (0: steady). The brightest
// flash switched on wins.
class SceneFlash : public Component {
public:
    float intensity = 1.0f;
    float decay = 3.0f;

    ~SceneFlash() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The flash's light now (0 while off).
    float current() const { return on_ ? current_ : 0.0f; }
    void SetCurrent(float) {}

private:
    static void Publish();
    static std::vector<SceneFlash*>& active();
    float age_ = 0;
    float current_ = 0;
    bool on_ = false;
};

}  // namespace st
