#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace st {

// The jukebox button: plays one of eight tracks, steps to the next on each press, and tints
// an icon with the track's colour.
class changemusic : public Component {
public:
    changemusic() : MusicColor(8) {}

    Ref<AudioSource> _audioSource;
    std::vector<ClipPtr> AllMusicCLips;
    Ref<Image> MusicImage;
    int musicIndex = 0;
    std::vector<Color> MusicColor;

    void Start() override;
    void ChangeMusic();
    bool wantsFrameCalls() const override { return false; }

private:
    void Apply();
};

}  // namespace st
