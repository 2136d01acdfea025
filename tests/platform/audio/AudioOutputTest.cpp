/*
 * Drives WavFileOutput and NullAudioOutput by hand, with no audio device, and checks what they
 * draw from an AudioMixer. Pull asks for a number of frames, while Advance takes elapsed
 * microseconds and works out the frames itself. The recording test closes its file and reads it
 * back through AudioClip::Load, so writer and loader are checked against each other. The other
 * tests watch frame counts, voice state and the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/WavBytes.h"
#include "platform/audio/WavFileOutput.h"
#include "platform/core/Log.h"

namespace st {
namespace {

constexpr int kRate = 48000;

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearMemory(); }
    test::ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    AudioMixer mixer{kRate};
    // Has to stay below mixer: members are initialised in declaration order, and this one calls
    // into it.
    AudioSourceId src = mixer.CreateSource();
};

TEST_F(AudioOutputTest, RecordingReadsBackAsTheSameSound) {
    // A stereo ramp with different sides, plus one sample beyond full scale that must clamp.
    std::vector<float> samples;
    // Left rises from -0.5 to just under 0.5 while right falls from 0.25 to just above -0.25, so
    // swapped sides would show up.
    for (int i = 0; i < 3000; ++i) samples.insert(samples.end(), {i / 3000.0f - 0.5f, 0.25f - i / 6000.0f});
    // Index 10 is the left side of frame 5. It should read back as 1.0.
    samples[10] = 1.7f;
    mixer.PlayOneShot(src, AudioClip::FromSamples("ramp", samples, 2, kRate));
    const auto path = dir / "take.wav";
    {
        WavFileOutput out(path, kRate);
        out.Pull(mixer, 2500);  // crosses several internal blocks
        out.Pull(mixer, 1000);  // the clip ends in here; the rest is silence
        EXPECT_EQ(out.FramesInFile(), 3500u);
    }  // closing fixes up the header

    const auto bytes = test::ReadFile(path);
    // A 44-byte header, then 2 channels of 2 bytes for each frame.
    ASSERT_EQ(bytes.size(), 44u + 3500 * 4);
    std::string error;
    ClipPtr clip = AudioClip::Load(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), kRate);
    ASSERT_EQ(clip->FrameCount(), 3500u);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float expected = std::clamp(samples[i], -1.0f, 1.0f);
        // Allows about one 16-bit step for rounding on the way to the file and back.
        ASSERT_NEAR(clip->Data()[i], expected, 1.0 / 32767) << "sample " << i;
    }
    for (size_t i = samples.size(); i < 3500 * 2; ++i) ASSERT_EQ(clip->Data()[i], 0.0f);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AudioOutputTest, AdvanceMixesExactlyTheFramesOfTheTimeGiven) {
    NullAudioOutput out;
    // 60 * 16667 us is 1000020 us, or 48000.96 frames at 48 kHz: 48000 are written and the 0.96 is
    // carried.
    for (int i = 0; i < 60; ++i) out.Advance(mixer, 16667);  // a 60 fps run: 1.00002 s
    EXPECT_EQ(out.FramesWritten(), 48000u);
    // Each step is 15999.984 frames. Dropping the fraction every time would end at 95997, where
    // carrying it reaches 96000.
    for (int i = 0; i < 3; ++i) out.Advance(mixer, 333333);  // fractions carry over
    out.Advance(mixer, 1);
    EXPECT_EQ(out.FramesWritten(), 96000u);
    EXPECT_EQ(mixer.FramesMixed(), 96000u);
}

TEST_F(AudioOutputTest, NullOutputStillPlaysTimeForward) {
    NullAudioOutput out;
    // Half a second is 24000 frames. The first advance uses 19200 and the second exactly the
    // remaining 4800.
    mixer.Play(src, AudioClip::FromSamples("half", std::vector<float>(kRate / 2, 0.5f), 1, kRate));
    out.Advance(mixer, 400000);
    EXPECT_TRUE(mixer.IsPlaying(src));
    out.Advance(mixer, 100000);
    EXPECT_FALSE(mixer.IsPlaying(src));
}

TEST_F(AudioOutputTest, UnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    // Looping keeps the short clip alive through both cases, so the last check can show that
    // failed outputs didn't stop the source.
    mixer.SetLoop(src, true);
    mixer.Play(src, AudioClip::FromSamples("tone", std::vector<float>(100, 0.5f), 1, kRate));
    struct Case {
        const char* what;
        std::filesystem::path path;
    } cases[] = {{"folder that does not exist", dir / "no/such/folder/take.wav"},
                 {"device that is always full", "/dev/full"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not every platform has this device, so the case is skipped where it is absent.
        if (c.path == "/dev/full" && !std::filesystem::exists(c.path)) continue;
        Log::ClearMemory();
        {
            WavFileOutput out(c.path, kRate);
            for (int i = 0; i < 20; ++i) out.Advance(mixer, 50000);
            EXPECT_TRUE(out.Failed());
            EXPECT_EQ(out.FramesWritten(), 48000u);  // the mix went on regardless
            // Closing twice, and then destroying the output, must not log the failure again.
            out.Close();
            out.Close();
        }
        EXPECT_EQ(Log::Count("audio: cannot write WAV file '" + c.path.string() + "'"), 1u);
        EXPECT_EQ(Log::Lines().size(), 1u);
    }
    EXPECT_TRUE(mixer.IsPlaying(src));
}

}  // namespace
}  // namespace st
