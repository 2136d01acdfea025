// Mixer cost: 32 voices at assorted pitches (22.05 kHz clips, as the game's assets are) mixed
// into one second of 48 kHz stereo, in device-sized blocks. Budget: 5 ms per second of sound.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

st::ClipPtr Tone(double hz, int channels) {
    const int rate = 22050;
    std::vector<float> s(rate * 2 * channels);  // two seconds
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.1f * float(std::sin(2 * std::numbers::pi * hz * double(i / channels) / rate));
    return st::AudioClip::FromSamples("tone", std::move(s), channels, rate);
}

void MixOneSecond(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    st::AudioMixer mixer(48000);
    std::vector<st::ClipPtr> clips;
    for (int i = 0; i < 4; ++i) clips.push_back(Tone(220.0 * (i + 1), channels));
    for (int i = 0; i < 32; ++i) {
        st::AudioSourceId s = mixer.CreateSource();
        mixer.SetLoop(s, true);
        mixer.SetPitch(s, 0.7f + 0.05f * i);  // 0.70 .. 2.25, none of them 1
        mixer.SetVolume(s, 0.5f);
        mixer.Play(s, clips[i % clips.size()]);
    }
    constexpr size_t kBlock = 1024;
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < 48000; done += kBlock) {
            mixer.Mix(out.data(), std::min(kBlock, 48000 - done));
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["voices"] = mixer.ActiveVoices();
    state.SetLabel(channels == 1 ? "32 mono voices, 1 s @ 48 kHz" : "32 stereo voices, 1 s @ 48 kHz");
}
BENCHMARK(MixOneSecond)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

