#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace st {

// The sound card: SDL's audio thread pulls the mix straight from the mixer, so the engine's
// per-frame Advance does nothing here. With no device, SDL's dummy driver takes the sound
// (voices still play out in real time); with neither, there is no output at all.
class SdlAudioOutput final : public AudioOutput {
public:
    // Null, after one log line saying why, when no device opens.
    static std::unique_ptr<SdlAudioOutput> Open(AudioMixer& mixer);
    ~SdlAudioOutput() override;

    void Pull(AudioMixer&, size_t) override {}
    void Close() override;
    const std::string& driver() const { return driver_; }

protected:
    void Write(const float*, size_t) override {}

private:
    SdlAudioOutput() = default;
    static void Callback(void* self, Uint8* stream, int bytes);
    AudioMixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    std::string driver_;
};

}  // namespace st
