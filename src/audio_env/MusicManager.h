#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace st {

// Starts one randomly chosen background track when its scene starts.
class MusicManager : public Component {
public:
    std::vector<ClipPtr> Music;
    Ref<AudioSource> MusicPlayer;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
