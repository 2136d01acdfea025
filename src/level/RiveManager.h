#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace st {

// The revive prompt's countdown: a ring and a seconds label run down from totalSec; when the
// time is up the offer is withdrawn and the level fails. Each showing of the prompt starts a
// fresh countdown; it holds while a rewarded video is awaited or playing.
class RiveManager : public Component {
public:
    static Ref<RiveManager> instance;

    int totalSec = 5;
    Ref<Text> waitText;
    Ref<Image> FillAmount;
    Ref<GameObject> RevivePrompt;
    float currenttime = 0;
    bool once = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // The prompt's decline button: the offer runs out at the next frame, as if the time were up.
    void Decline();
};

}  // namespace st
