#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace st {

class Image;

// The loader screen's progress bar: while the game waits for the ad network (at most the
// loader's timeout) the bar fills towards its end, quickly at first, so the screen never looks
// stuck.
//
// Scene fields: bar (a Filled Image), seconds (the wait the bar is paced for).
class LoaderProgress final : public Component {
public:
    Ref<Image> bar;
    float seconds = 20;  // GameLoader::kOnlineTimeout

    void Update() override;
    // The fill after `elapsed` seconds: rises steeply, then eases towards 0.95.
    static float FillAt(float elapsed, float seconds);

private:
    float elapsed_ = 0;
};

}  // namespace st
