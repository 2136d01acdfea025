#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace st {

// The settings screen's volume, display and resolution controls: each press changes the
// setting, applies it at once (the mixer's music and effects levels, the window) and saves
// the settings file; the labels and switches show what the settings hold.
class SettingsScreen : public Component {
public:
    Ref<Text> musicVolumeText;  // "Music 80%"
    Ref<Text> effectsVolumeText;
    Ref<Text> resolutionScaleText;
    Ref<GameObject> fullscreenOnSwitch;  // shown while fullscreen; pressing it goes windowed
    Ref<GameObject> fullscreenOffSwitch;
    Ref<GameObject> vsyncOnSwitch;
    Ref<GameObject> vsyncOffSwitch;

    void OnEnable() override;
    bool wantsFrameCalls() const override { return false; }

    // Steps of -1 or +1 (a tenth each); other values change nothing.
    void StepMusicVolume(int step);
    void StepEffectsVolume(int step);
    void StepResolutionScale(int step);
    // 0 off, 1 on; other values change nothing.
    void SetFullscreen(int on);
    void SetVsync(int on);

private:
    void Changed();
    void Show();
};

}  // namespace st
