#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace st {
namespace {

constexpr int kRate = 48000;

ClipPtr Constant(float value, size_t frames, int rate = kRate, int channels = 1) {
    return AudioClip::FromSamples("dc", std::vector<float>(frames * channels, value), channels, rate);
}

ClipPtr Sine(double hz, double seconds, int rate, double phase = 0) {
    std::vector<float> s(static_cast<size_t>(seconds * rate + 0.5));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * float(std::sin(2 * std::numbers::pi * hz * i / rate + phase));
    return AudioClip::FromSamples("sine", std::move(s), 1, rate);
}

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixer mixer{kRate};
    AudioSourceId src = mixer.CreateSource();

    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames * 2, -99.0f);  // Mix must overwrite, not add to, the buffer
        mixer.Mix(out.data(), frames);
        return out;
    }
    // Frames rendered until the source has no voice left, mixing in device-sized blocks.
    size_t FramesUntilSilent(size_t block = 256) {
        size_t total = 0;
        while (mixer.VoiceCount(src) > 0 && total < 10 * kRate) {
            Render(block);
            total += block;
        }
        return total;
    }
    // Frames with any sound in them, over a long enough render.
    static size_t SoundingFrames(const std::vector<float>& out) {
        size_t n = 0;
        for (size_t i = 0; i < out.size(); i += 2) n += (out[i] != 0.0f);
        return n;
    }
};

TEST_F(AudioMixerTest, OneShotsOfTheSameClipOverlapAndSum) {
    ClipPtr clip = Constant(0.25f, 1000);
    mixer.PlayOneShot(src, clip);
    auto first = Render(400);
    mixer.PlayOneShot(src, clip);
    EXPECT_EQ(mixer.VoiceCount(src), 2);
    auto both = Render(400);
    EXPECT_FLOAT_EQ(first[0], 0.25f);
    EXPECT_FLOAT_EQ(both[0], 0.5f);      // left
    EXPECT_FLOAT_EQ(both[1], 0.5f);      // mono goes to both sides
    auto tail = Render(400);             // the first ends after 200 of these frames
    EXPECT_FLOAT_EQ(tail[2 * 199], 0.5f);
    EXPECT_FLOAT_EQ(tail[2 * 200], 0.25f);
    EXPECT_EQ(mixer.VoiceCount(src), 1);
    EXPECT_FALSE(mixer.IsPlaying(src));  // one-shots are not the source's main voice
}

// A clip of N frames at pitch p lasts N / p output frames (times the rate ratio).
TEST_F(AudioMixerTest, PitchResamplesSoHigherPitchEndsSooner) {
    struct Case {
        float pitch;
        int clipRate;
    } cases[] = {{1.0f, kRate}, {1.05f, kRate}, {1.10f, kRate}, {1.20f, kRate}, {0.5f, kRate},
                 {2.0f, kRate}, {1.0f, 22050}, {1.05f, 22050}, {0.75f, 44100}};
    const size_t n = 4800;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " clip rate " << c.clipRate);
        mixer.SetPitch(src, c.pitch);
        mixer.PlayOneShot(src, Constant(0.5f, n, c.clipRate));
        const auto out = Render(4 * n);
        const double expected = n * double(kRate) / c.clipRate / c.pitch;
        EXPECT_NEAR(double(SoundingFrames(out)), expected, 1.0);
        EXPECT_EQ(mixer.VoiceCount(src), 0);
    }
}

TEST_F(AudioMixerTest, PitchRaisesTheFrequencyHeard) {
    // 441 Hz sampled at 22.05 kHz, played at 1.05 on a 48 kHz mixer: 463.05 Hz.
    mixer.SetPitch(src, 1.05f);
    mixer.Play(src, Sine(441, 2.0, 22050));
    const auto out = Render(kRate);  // one second
    int rising = 0;
    for (size_t i = 2; i < out.size(); i += 2) rising += (out[i - 2] < 0 && out[i] >= 0);
    EXPECT_NEAR(rising, 463, 1);
}

TEST_F(AudioMixerTest, PitchSetWhilePlayingReachesRunningVoicesAndInterpolates) {
    ClipPtr ramp = AudioClip::FromSamples("ramp", {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}, 1, kRate);
    mixer.SetPitch(src, 0.5f);
    mixer.PlayOneShot(src, ramp);
    auto slow = Render(3);
    EXPECT_FLOAT_EQ(slow[0], 0.0f);
    EXPECT_FLOAT_EQ(slow[2], 0.1f);  // halfway between samples 0 and 1
    EXPECT_FLOAT_EQ(slow[4], 0.2f);
    mixer.SetPitch(src, 2.0f);  // now at clip frame 1.5
    auto fast = Render(3);
    EXPECT_FLOAT_EQ(fast[0], 0.3f);
    EXPECT_FLOAT_EQ(fast[2], 0.7f);
    EXPECT_FLOAT_EQ(fast[4], 0.0f);  // ran out
    EXPECT_EQ(mixer.VoiceCount(src), 0);
}

TEST_F(AudioMixerTest, CoinLadderStepsPitchBy005) {
    // The coin sound climbs 0.05 per call; each one-shot must really play faster than the last.
    ClipPtr coin = Constant(0.5f, 2205, 22050);  // 0.1 s
    size_t previous = SIZE_MAX;
    for (float pitch : {1.0f, 1.05f, 1.10f, 1.15f, 1.20f}) {
        mixer.SetPitch(src, pitch);
        mixer.PlayOneShot(src, coin);
        const size_t frames = SoundingFrames(Render(kRate / 5));
        EXPECT_NEAR(double(frames), 4800.0 / pitch, 1.0) << pitch;
        EXPECT_LT(frames, previous);
        previous = frames;
    }
}

TEST_F(AudioMixerTest, LoopingMainVoiceRepeatsSeamlesslyUntilLoopIsCleared) {
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 100;
    mixer.SetLoop(src, true);
    mixer.Play(src, AudioClip::FromSamples("ramp", ramp, 1, kRate));
    auto out = Render(1000);
    for (size_t f = 0; f < 1000; f += 37) EXPECT_FLOAT_EQ(out[2 * f], ramp[f % 100]) << f;
    EXPECT_TRUE(mixer.IsPlaying(src));
    EXPECT_NEAR(mixer.Time(src), 0.0, 1e-12);  // 10 whole passes

    Render(30);
    mixer.SetLoop(src, false);  // finishes the pass it is in
    auto last = Render(100);
    EXPECT_FLOAT_EQ(last[2 * 69], ramp[99]);
    EXPECT_FLOAT_EQ(last[2 * 70], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(src));
}

TEST_F(AudioMixerTest, LoopWrapsAtNonIntegerSteps) {
    // 22.05 kHz loop on a 48 kHz mixer: the wrap lands between samples; output stays continuous.
    // A cosine starts at its peak, so wrapping into anything but the first sample would jump.
    mixer.SetLoop(src, true);
    mixer.Play(src, Sine(450, 0.1, 22050, std::numbers::pi / 2));  // 45 whole cycles
    auto out = Render(kRate / 2);
    float maxJump = 0;
    for (size_t i = 2; i < out.size(); i += 2) maxJump = std::max(maxJump, std::abs(out[i] - out[i - 2]));
    const float perFrame = 0.5f * 2 * float(std::numbers::pi) * 450 / kRate;
    EXPECT_LT(maxJump, perFrame * 1.01f);
}

TEST_F(AudioMixerTest, StopSilencesMainVoiceAndOneShotsAtOnce) {
    mixer.SetLoop(src, true);
    mixer.Play(src, Constant(0.3f, 10000));
    mixer.PlayOneShot(src, Constant(0.3f, 10000));
    AudioSourceId other = mixer.CreateSource();
    mixer.PlayOneShot(other, Constant(0.1f, 10000));
    Render(100);
    mixer.Stop(src);
    EXPECT_FALSE(mixer.IsPlaying(src));
    EXPECT_EQ(mixer.VoiceCount(src), 0);
    EXPECT_EQ(mixer.VoiceCount(other), 1);  // other sources play on
    auto out = Render(100);
    for (float s : out) ASSERT_FLOAT_EQ(s, 0.1f);
    mixer.Stop(other);
    for (float s : Render(100)) ASSERT_EQ(s, 0.0f);
}

TEST_F(AudioMixerTest, PlayRestartsTheMainVoiceInsteadOfAddingOne) {
    ClipPtr clip = Constant(0.2f, kRate);
    mixer.Play(src, clip);
    Render(kRate / 2);
    EXPECT_NEAR(mixer.Time(src), 0.5, 1e-9);
    mixer.Play(src, clip);
    EXPECT_EQ(mixer.VoiceCount(src), 1);
    EXPECT_EQ(mixer.Time(src), 0.0);
    EXPECT_FLOAT_EQ(Render(1)[0], 0.2f);
    mixer.Play(src, nullptr);  // no clip: just stops
    EXPECT_FALSE(mixer.IsPlaying(src));
}

TEST_F(AudioMixerTest, MuteKeepsTimeRunningAndPauseHoldsIt) {
    mixer.Play(src, Constant(0.5f, kRate));
    mixer.SetMute(src, true);
    auto muted = Render(kRate / 4);
    EXPECT_EQ(SoundingFrames(muted), 0u);
    EXPECT_TRUE(mixer.IsPlaying(src));
    EXPECT_NEAR(mixer.Time(src), 0.25, 1e-9);

    mixer.SetMute(src, false);
    mixer.SetPaused(src, true);
    EXPECT_EQ(SoundingFrames(Render(kRate / 4)), 0u);
    EXPECT_FALSE(mixer.IsPlaying(src));
    EXPECT_NEAR(mixer.Time(src), 0.25, 1e-9);
    mixer.PlayOneShot(src, Constant(0.5f, 10));  // starts paused with its source
    EXPECT_EQ(SoundingFrames(Render(100)), 0u);

    mixer.SetPaused(src, false);
    EXPECT_EQ(SoundingFrames(Render(kRate)), kRate * 3u / 4);  // the rest of the clip
}

TEST_F(AudioMixerTest, SourceAndMasterVolumesMultiply) {
    mixer.SetVolume(src, 0.5f);
    mixer.SetMasterVolume(0.5f);
    mixer.PlayOneShot(src, Constant(0.8f, 10), 0.5f);
    EXPECT_FLOAT_EQ(Render(1)[0], 0.1f);
    mixer.SetVolume(src, 3.0f);  // a source is at most full volume
    EXPECT_FLOAT_EQ(mixer.Volume(src), 1.0f);
    EXPECT_FLOAT_EQ(Render(1)[0], 0.2f);
    mixer.SetPitch(src, -1.0f);  // no reverse play: holds still and is silent
    EXPECT_FLOAT_EQ(mixer.Pitch(src), 0.0f);
    EXPECT_EQ(Render(1)[0], 0.0f);
    EXPECT_EQ(mixer.VoiceCount(src), 1);
}

TEST_F(AudioMixerTest, EachBusLevelScalesOnlyItsOwnSourcesWhilePlaying) {
    const AudioSourceId music = mixer.CreateSource();
    mixer.SetBus(music, AudioBus::Music);
    mixer.Play(music, Constant(0.5f, 100));
    mixer.PlayOneShot(src, Constant(0.25f, 100));  // effects, the default bus
    EXPECT_FLOAT_EQ(Render(1)[0], 0.75f);
    mixer.SetBusVolume(AudioBus::Music, 0.4f);  // reaches the voice already sounding
    EXPECT_FLOAT_EQ(Render(1)[0], 0.2f + 0.25f);
    mixer.SetBusVolume(AudioBus::Effects, 0.0f);
    EXPECT_FLOAT_EQ(Render(1)[0], 0.2f);
    mixer.SetBusVolume(AudioBus::Music, 2.0f);  // a bus is at most full level
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Music), 1.0f);
    // A slot reused by a new source starts on the effects bus again.
    mixer.DestroySource(music);
    EXPECT_EQ(mixer.Bus(mixer.CreateSource()), AudioBus::Effects);
}

TEST_F(AudioMixerTest, StereoClipsKeepTheirSides) {
    mixer.PlayOneShot(src, AudioClip::FromSamples("lr", {0.1f, -0.2f, 0.3f, -0.4f}, 2, kRate));
    auto out = Render(3);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.2f);
    EXPECT_FLOAT_EQ(out[2], 0.3f);
    EXPECT_FLOAT_EQ(out[3], -0.4f);
    EXPECT_EQ(out[4], 0.0f);
}

TEST_F(AudioMixerTest, WhenFullTheOldestOneShotIsStolenNotAMainVoice) {
    ClipPtr longClip = Constant(0.001f, kRate);
    AudioSourceId music = mixer.CreateSource();
    mixer.Play(music, longClip);  // the oldest voice of all
    AudioSourceId early = mixer.CreateSource();
    mixer.PlayOneShot(early, longClip);  // the oldest one-shot
    for (int i = 2; i < AudioMixer::kMaxVoices; ++i) mixer.PlayOneShot(src, longClip);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices);

    mixer.PlayOneShot(src, longClip);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_EQ(mixer.VoiceCount(early), 0);
    EXPECT_EQ(mixer.VoiceCount(src), AudioMixer::kMaxVoices - 1);
}

TEST_F(AudioMixerTest, DestroyedSourceStopsAndItsStaleIdSteersNothing) {
    mixer.Play(src, Constant(0.5f, kRate));
    mixer.DestroySource(src);
    EXPECT_FALSE(mixer.IsValid(src));
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    AudioSourceId reused = mixer.CreateSource();
    EXPECT_EQ(reused.index, src.index);  // same slot, new generation
    mixer.Play(reused, Constant(0.5f, kRate));
    mixer.Stop(src);
    mixer.SetVolume(src, 0.0f);
    mixer.PlayOneShot(src, Constant(0.5f, kRate));
    EXPECT_TRUE(mixer.IsPlaying(reused));
    EXPECT_EQ(mixer.VoiceCount(reused), 1);
    EXPECT_FLOAT_EQ(mixer.Volume(reused), 1.0f);
    EXPECT_FALSE(mixer.IsPlaying(AudioSourceId{}));
}

TEST_F(AudioMixerTest, EndedVoicesLetGoOfTheirClipsOnTheGameThread) {
    ClipPtr clip = Constant(0.5f, 10);
    std::weak_ptr<const AudioClip> watch = clip;
    mixer.PlayOneShot(src, std::move(clip));
    Render(20);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_FALSE(watch.expired());  // the audio thread never frees
    mixer.ReleaseFinished();
    EXPECT_TRUE(watch.expired());
}

// The audio thread mixes while the game thread starts and stops voices. Run under the
// thread-sanitizer build this checks the locking; anywhere it checks nothing tears.
TEST_F(AudioMixerTest, GameThreadMayDriveSourcesWhileTheAudioThreadMixes) {
    ClipPtr clip = Sine(440, 0.05, 22050);
    std::atomic<bool> done = false;
    std::thread audio([&] {
        std::vector<float> buf(2 * 256);
        while (!done) mixer.Mix(buf.data(), 256);
    });
    std::vector<AudioSourceId> sources;
    for (int i = 0; i < 2000; ++i) {
        if (sources.size() < 16) sources.push_back(mixer.CreateSource());
        AudioSourceId s = sources[i % sources.size()];
        switch (i % 5) {
            case 0: mixer.Play(s, clip); break;
            case 1: mixer.PlayOneShot(s, clip); break;
            case 2: mixer.SetPitch(s, 0.5f + (i % 7) * 0.25f); break;
            case 3: mixer.Stop(s); break;
            case 4:
                mixer.DestroySource(s);
                sources[i % sources.size()] = mixer.CreateSource();
                mixer.ReleaseFinished();
                break;
        }
    }
    done = true;
    audio.join();
    mixer.StopAll();
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    for (float s : Render(64)) ASSERT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace st
