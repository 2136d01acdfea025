#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "audio_env/SoundEffect.h"

namespace st {

// The scene's sound effects and the two saved toggles (music, effects). Every effect is a
// one-shot on one source, picked by its index in `audioClips` (named by SoundEffect).
class SoundManager : public Component {
public:
    static Ref<SoundManager> instance;

    Ref<GameObject> music;
    Ref<GameObject> sound;
    Ref<AudioSource> mainAudioSource;
    std::vector<ClipPtr> audioClips;
    Ref<GameObject> soundOffSwitch;
    Ref<GameObject> soundOnSwitch;
    Ref<GameObject> musicOffSwitch;
    Ref<GameObject> musicOnSwitch;

    void Awake() override;
    bool wantsFrameCalls() const override { return false; }

    // Whether the game may switch `carrier` on by itself (a level's silent start ending, a
    // resume, an intro): not the music or the effects carrier while the player has that
    // switched off in the settings.
    static bool MaySwitchOn(const GameObject* carrier);

    void SetMusic(int i);
    void SetSound(int i);
    void PlaySoundIndex(int i);
    void Play(SoundEffect e) { PlaySoundIndex(static_cast<int>(e)); }
    void PlayCoinCollectingSound();
    void PlayCoinCollectingSoundRandomPitch();
    void PlayThreeSound();
    void PlayTwoSound();
    void PlayOneSound();
    void PlayGoSound();

private:
    void PlayAtPitch(SoundEffect e, float pitch) { PlayAtPitch(static_cast<int>(e), pitch); }
    void PlayAtPitch(int index, float pitch);
};

}  // namespace st
