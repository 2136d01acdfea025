#include "platform/audio/AudioSystem.h"
#include "platform/core/SystemOrder.h"

#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/WavFileOutput.h"
#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"

namespace st {
namespace {
std::string& defaultWav() {
    static std::string p;
    return p;
}
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Audio, [] { return std::make_unique<AudioSystem>(); });
}  // namespace

AudioSystem::AudioSystem() : mixer_(AudioMixer::kDefaultSampleRate), clips_(new AudioClipCache(Assets::Root())) {
    if (!defaultWav().empty())
        output_ = std::make_unique<WavFileOutput>(defaultWav(), mixer_.SampleRate());
    else
        output_ = std::make_unique<NullAudioOutput>();
}

AudioSystem::~AudioSystem() {
    if (output_) output_->Close();
}

AudioSystem* AudioSystem::Get() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<AudioSystem>() : nullptr;
}

void AudioSystem::SetDefaultWavOutput(const std::string& path) { defaultWav() = path; }
const std::string& AudioSystem::DefaultWavOutput() { return defaultWav(); }

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> out) {
    if (output_) output_->Close();
    output_ = std::move(out);
}

void AudioSystem::MixAudio(Runtime& rt) {
    if (output_) output_->Advance(mixer_, rt.clock().unscaledDeltaUs);
    mixer_.ReleaseFinished();
}

}  // namespace st
