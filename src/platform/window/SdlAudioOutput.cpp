/*
 * Plays the mixer's sound through an SDL audio device. Open starts the device, and from then on
 * SDL calls Callback on its own thread to fetch samples, so the mixer must outlive the open
 * device. Close ends the callbacks, and the destructor calls it too.
 */
#include "platform/window/SdlAudioOutput.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace st {

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    // A stereo float frame takes 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * 2);
    out->mixer_->Mix(samples, frames);
    // Holds each sample within full scale: 1.3 goes out as 1.0.
    for (size_t i = 0; i < frames * 2; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(AudioMixer& mixer) {
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    out->mixer_ = &mixer;
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    // The object keeps this address when the unique_ptr is handed to the caller, so the callback's
    // pointer stays valid.
    want.userdata = out.get();
    SDL_AudioSpec got{};
    std::string problem;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // SDL converts our format to the device's, so the mixer never needs to know it.
        out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (!out->device_) problem = SDL_GetError();
    } else {
        problem = SDL_GetError();
    }
    if (!out->device_) {
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (!out->device_) {
            Log::Warning("audio: no sound device (" + problem + "); the game goes on without sound");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Log::Warning("audio: no sound device (" + problem + "); sound goes to SDL's dummy driver");
    }
    const char* d = SDL_GetCurrentAudioDriver();
    out->driver_ = d ? d : "?";
    // SDL opens a device paused. The callback starts running from here, once the object is fully
    // set up.
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

void SdlAudioOutput::Close() {
    // A zero device_ means closed, so an explicit Close followed by the destructor releases the
    // audio subsystem once.
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioOutput::~SdlAudioOutput() { Close(); }

}  // namespace st
