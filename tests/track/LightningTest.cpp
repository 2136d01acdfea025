/*
 * Runs a Lightning storm for 200 simulated seconds and measures it from outside, by watching when
 * the flash object goes on and off and when the audio source gains a voice. The dark and lit
 * spells are collected first and checked against their ranges afterwards. The storm is then
 * switched off and on to show that it stops and starts again.
 */
#include "track/Lightning.h"

#include "HazardWorld.h"
#include "platform/core/Random.h"

namespace st {
namespace {

using LightningStorm = test::HazardWorld;

TEST_F(LightningStorm, FlashesComeAtRandomOffTimesEachWithOneThunderClip) {
    // A fixed seed makes the random waits the same in every run.
    Random::InitState(7);
    GameObject* flash = Make("Flash");
    flash->SetActive(false);
    GameObject* storm = Make("Storm");
    auto* src = storm->AddComponent<AudioSource>();
    src->playOnAwake = false;
    auto* l = storm->AddComponent<Lightning>();
    EXPECT_FLOAT_EQ(l->offMin, 5);
    EXPECT_FLOAT_EQ(l->offMax, 30);
    EXPECT_FLOAT_EQ(l->onMin, 0.05f);
    EXPECT_FLOAT_EQ(l->onMax, 0.1f);
    l->lightning = flash;
    for (int i = 0; i < 3; ++i)
        l->Thunder.push_back(AudioClip::FromSamples("thunder" + std::to_string(i), std::vector<float>(4800, 0.2f), 1, 48000));

    // A negative litSince means the flash is dark at the moment.
    float darkSince = 0, litSince = -1;
    int thunders = 0, lastVoices = 0;
    std::vector<float> dark, lit;
    for (int i = 0; i < 50 * 200; ++i) {
        rt->Step();
        const float t = Time::time();
        const int v = src->voices();
        // The clips last 0.1 s (4800 samples at 48000 a second), so voices die away between
        // flashes and a rise in the count marks a new thunder.
        if (v > lastVoices) {
            ++thunders;
            EXPECT_TRUE(flash->activeSelf()) << "thunder rolls while the flash is up";
        }
        lastVoices = v;
        if (flash->activeSelf() && litSince < 0) {
            litSince = t;
            dark.push_back(t - darkSince);
        } else if (!flash->activeSelf() && litSince >= 0) {
            lit.push_back(t - litSince);
            litSince = -1;
            darkSince = t;
        }
    }
    // Even the longest cycle, about 30 s dark and 2.1 s lit, fits six times into 200 s.
    ASSERT_GE(lit.size(), 5u);
    // A dark spell is recorded when a flash begins, so this count includes a flash still lit at
    // the end.
    EXPECT_EQ(l->flashes(), static_cast<int>(dark.size()));
    // One clip a flash (the last flash may still be waiting for its thunder).
    EXPECT_GE(thunders, static_cast<int>(lit.size()));
    EXPECT_LE(thunders, static_cast<int>(lit.size()) + 1);
    // The margin of 0.03 covers one and a half steps of 0.02 s, as changes are seen only at step
    // ends.
    for (float d : dark) {
        EXPECT_GE(d, 5 - 0.03f);
        EXPECT_LE(d, 30 + 0.03f);
    }
    for (float d : lit) {
        EXPECT_GE(d, 0.3f - 0.03f);
        EXPECT_LE(d, 2.1f + 0.03f);
    }

    // Switched off, it stays dark; on again, the storm starts over.
    storm->SetActive(false);
    flash->SetActive(false);
    // 40 s is longer than offMax, so a storm still running would have flashed.
    rt->StepSeconds(40);
    EXPECT_FALSE(flash->activeSelf());
    storm->SetActive(true);
    rt->StepSeconds(31);
    EXPECT_GT(l->flashes(), static_cast<int>(dark.size()));
}

}  // namespace
}  // namespace st
