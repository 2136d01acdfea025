#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// Lightning over the track while enabled: dark for `offMin`..`offMax` s, then the flash object
// shows; 0.25..2 s later one of the `Thunder` clips rolls on this object's audio source and
// `onMin`..`onMax` s after that the flash goes; and again. Game time throughout.
class Lightning : public Component {
public:
    float offMin = 5;
    float offMax = 30;
    float onMin = 0.05f;
    float onMax = 0.1f;
    Ref<GameObject> lightning;
    std::vector<ClipPtr> Thunder;

    void OnEnable() override;
    bool wantsFrameCalls() const override { return false; }

    int flashes() const { return flashes_; }
    void setFlashes(int) {}

private:
    Routine Storm();
    int flashes_ = 0;
};

}  // namespace st
