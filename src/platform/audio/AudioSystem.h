#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClipCache.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/EngineSystem.h"

namespace st {

// The mixer of a Runtime and where its sound goes. Each frame it hands the output exactly the
// frame's unscaled time of sound, so a headless recording lines up with the virtual clock.
class AudioSystem final : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The running world's audio (null before any Runtime exists).
    static AudioSystem* Get();
    // Where the next Runtimes send their sound: a WAV file, or nothing (the default). The
    // window layer installs the device output.
    static void SetDefaultWavOutput(const std::string& path);
    static const std::string& DefaultWavOutput();

    // The player's level of each kind of sound (0..1), for every Runtime of the run: the
    // running one takes a change at once, later ones start with it.
    static void SetBusLevel(AudioBus bus, float level);
    static float BusLevel(AudioBus bus);

    AudioMixer& mixer() { return mixer_; }
    AudioClipCache& clips() { return *clips_; }
    void SetOutput(std::unique_ptr<AudioOutput> out);
    AudioOutput* output() { return output_.get(); }

    void MixAudio(Runtime& rt) override;

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioClipCache> clips_;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace st
