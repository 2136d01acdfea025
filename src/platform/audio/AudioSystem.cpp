/*
 * Owns the mixer, clip cache and output of a Runtime and moves sound between them once per
 * MixAudio call. The WAV path and bus levels live in statics outside any instance, so they can be
 * set before a Runtime exists; the constructor picks them up.
 */
#include "platform/audio/AudioSystem.h"
#include "platform/core/SystemOrder.h"

#include <algorithm>
#include <array>
#include <cmath>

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
// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
std::array<float, static_cast<size_t>(AudioBus::Count)>& busLevels() {
    static std::array<float, static_cast<size_t>(AudioBus::Count)> levels{1.0f, 1.0f};
    return levels;
}
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::Audio, [] { return std::make_unique<AudioSystem>(); });
}  // namespace

AudioSystem::AudioSystem() : mixer_(AudioMixer::kDefaultSampleRate), clips_(new AudioClipCache(Assets::Root())) {
    if (!defaultWav().empty())
        output_ = std::make_unique<WavFileOutput>(defaultWav(), mixer_.SampleRate());
    else
        output_ = std::make_unique<NullAudioOutput>();
    for (size_t b = 0; b < busLevels().size(); ++b) mixer_.SetBusVolume(static_cast<AudioBus>(b), busLevels()[b]);
}

void AudioSystem::SetBusLevel(AudioBus bus, float level) {
    if (bus >= AudioBus::Count) return;
    // Infinity and NaN become full level; finite values are clamped, so 1.5 is stored as 1.
    busLevels()[static_cast<size_t>(bus)] = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 1.0f;
    if (AudioSystem* a = Get()) a->mixer_.SetBusVolume(bus, busLevels()[static_cast<size_t>(bus)]);
}

float AudioSystem::BusLevel(AudioBus bus) { return bus < AudioBus::Count ? busLevels()[static_cast<size_t>(bus)] : 1.0f; }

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
    // The old output is closed first so that it can finish its file.
    if (output_) output_->Close();
    output_ = std::move(out);
}

void AudioSystem::MixAudio(Runtime& rt) {
    if (output_) output_->Advance(mixer_, rt.clock().unscaledDeltaUs);
    // Runs after mixing, so clips of voices that ended in this pass are dropped in the same call.
    mixer_.ReleaseFinished();
}

}  // namespace st
