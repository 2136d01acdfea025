#pragma once
#include <string>

#include "TrackWorld.h"
#include "audio_env/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace st::test {

// Counts how often its object is switched on (a restarted effect).
class EnableCounter : public Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
    bool wantsFrameCalls() const override { return false; }
};

// The track world with a sound manager whose effects are short distinct clips on one source,
// so a test can tell when an effect was played.
class HazardWorld : public TrackWorld {
protected:
    AudioSource* fx = nullptr;

    void AddSoundManager() {
        GameObject* holder = Make("Audio");
        holder->SetActive(false);
        GameObject* sound = Make("Sound", holder);
        fx = Make("Effects", sound)->AddComponent<AudioSource>();
        fx->playOnAwake = false;
        auto* sm = holder->AddComponent<SoundManager>();
        sm->music = Make("Music", holder);
        sm->sound = sound;
        sm->mainAudioSource = fx;
        for (int i = 0; i < 11; ++i)
            sm->audioClips.push_back(AudioClip::FromSamples("fx" + std::to_string(i), std::vector<float>(2400, 0.1f), 1, 48000));
        holder->SetActive(true);
    }
    bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 50); ++i) {
            rt->Step();
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace st::test
