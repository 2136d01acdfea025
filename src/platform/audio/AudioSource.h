#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/data/FieldOps.h"

namespace st {

// Plays clips through the Runtime's mixer. A source under an inactive object is silent:
// switching it off stops every voice it has, one-shots included.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    ClipPtr clip;
    bool playOnAwake = true;
    bool loop = false;
    bool mute = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    void SetLoop(bool on);
    void SetMute(bool on);
    // Music or effects: which of the player's volumes applies (scene field "bus").
    AudioBus bus() const { return bus_; }
    void SetBus(AudioBus b);

    void Play();                                   // restarts the main voice with `clip`
    void Stop();                                   // every voice of this source
    void PlayOneShot(const ClipPtr& c, float volumeScale = 1.0f);
    bool isPlaying() const;
    int voices() const;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCalls() const override { return false; }

private:
    AudioSourceId Source();
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    AudioBus bus_ = AudioBus::Effects;
    AudioSourceId id_{};
};

template <>
struct EnumNames<AudioBus> {
    static constexpr std::pair<const char*, AudioBus> values[] = {{"Effects", AudioBus::Effects}, {"Music", AudioBus::Music}};
};

}  // namespace st
