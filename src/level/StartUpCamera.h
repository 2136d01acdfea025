#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace st {

// The start countdown: three, two and one fly through the screen with their sounds, then the
// go graphic swells and fades out and the countdown's panel goes. The scene decides when each
// step runs (usually the start camera's clip, through its events); StartGame fades the black
// away and hands over to the level controller, which plays the go step.
class StartUpCamera : public Component {
public:
    static Ref<StartUpCamera> instance;

    Ref<RectTransform> threeImage;
    Ref<RectTransform> twoImage;
    Ref<RectTransform> oneImage;
    Ref<RectTransform> goImage;  // its text (on it or below it) is the part that fades
    Ref<GameObject> StartCountDownPanel;

    void Awake() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void PlaySoundThree();
    void PlaySoundTwo();
    void PlaySoundOne();
    void PlayGoSound();
    void StartGame();
    void DOFade();
    void DisableStartCountDown();

private:
    // Flies `image` to the screen centre and on to `exit`, half a second each.
    void FlyThrough(const Ref<RectTransform>& image, const Vec2& exit, const char* field);
};

}  // namespace st
