/*
 * Checks AudioSource components inside a test world, where the state of game objects decides what
 * may sound. Voices are started through the component, and the tests then look at its voice count
 * or mix a block from the AudioSystem's mixer and measure the peak.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// At 0.05 radians per sample a cycle takes about 126 frames, so a 512-frame block holds some four
// cycles and is sure to reach the 0.25 peak.
ClipPtr Tone(float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 48000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.25f * std::sin(static_cast<float>(i) * 0.05f);
    return AudioClip::FromSamples("tone", std::move(s), 1, 48000);
}

float Peak(AudioMixer& m, size_t frames) {
    std::vector<float> out(frames * 2);
    m.Mix(out.data(), frames);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
}

using AudioSources = test::TestWorld;

TEST_F(AudioSources, PlayOnAwakeAndSilenceUnderInactiveObjects) {
    AudioSystem* audio = AudioSystem::Get();
    ASSERT_NE(audio, nullptr);
    GameObject* parent = Make("music");
    GameObject* go = Make("player", parent);
    // Inactive first, so that clip and loop are already set when activation starts playback.
    go->SetActive(false);
    auto* src = go->AddComponent<AudioSource>();
    src->clip = Tone(2);
    src->loop = true;
    go->SetActive(true);  // plays on enable
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GT(Peak(audio->mixer(), 512), 0.1f);

    src->PlayOneShot(Tone(1));
    EXPECT_EQ(src->voices(), 2);
    // Only the parent is switched off; the source's own object stays active itself.
    parent->SetActive(false);  // every voice stops, one-shots too
    EXPECT_EQ(src->voices(), 0);
    EXPECT_EQ(Peak(audio->mixer(), 512), 0.0f);
    src->PlayOneShot(Tone(1));  // a source under an inactive object stays silent
    src->Play();
    EXPECT_EQ(src->voices(), 0);
}

TEST_F(AudioSources, OneShotsOverlapAndPitchIsKeptAsGiven) {
    auto* src = Make("fx")->AddComponent<AudioSource>();
    src->PlayOneShot(Tone(1));
    src->PlayOneShot(Tone(1));
    EXPECT_EQ(src->voices(), 2);
    EXPECT_FALSE(src->isPlaying());  // the main voice is not playing; one-shots are
    src->SetPitch(40.0f);
    EXPECT_EQ(src->pitch(), 40.0f);
}

}  // namespace
}  // namespace st
