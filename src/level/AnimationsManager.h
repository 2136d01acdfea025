#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace st {

// Presents the clear panel: the celebration first, then the panel slides in with its ads, and
// its decline button comes a little later so the triple-reward offer is seen first.
class AnimationsManager : public Component {
public:
    static Ref<AnimationsManager> instance;

    Ref<RectTransform> levelClearPanel;
    Ref<RectTransform> levelClearContent;
    Ref<GameObject> newaddeduianimation;
    Ref<GameObject> NoThanks;
    Vec3 zeroVector{0, 0, 0};
    // False from the panel's ads until the decline button shows; a second slide-in waits.
    bool checkpanel = true;

    void Awake() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void PlayLevelClearAnimation();
    void AnimationStarting();
    void NoThanksAlert();
};

}  // namespace st
