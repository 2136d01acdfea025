// The music as the player hears it: the game's own recording (--audio-out) of a headless run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/audio/AudioClip.h"
#include "support/AudioEnergy.h"
#include "support/RunBinary.h"

namespace st {
namespace {
using test::Energy;
using test::RunScript;
using test::TempDir;

// Mean square of what one recording has that the other has not, over a stretch: with the same
// seed and inputs two runs differ only by what one of them switched.
double DifferenceEnergy(const AudioClip& a, const AudioClip& b, double from, double to) {
    const size_t s = static_cast<size_t>(from * a.SampleRate());
    const size_t e = std::min({a.FrameCount(), b.FrameCount(), static_cast<size_t>(to * a.SampleRate())});
    double sum = 0;
    for (size_t i = s; i < e; ++i) {
        const double d = 0.5 * (a.Sample(i, 0) + a.Sample(i, 1)) - 0.5 * (b.Sample(i, 0) + b.Sample(i, 1));
        sum += d * d;
    }
    return e > s ? sum / static_cast<double>(e - s) : 0;
}

ClipPtr Record(TempDir& dir, const std::string& name, const std::string& script) {
    auto r = RunScript(dir, name, script, {"--seed", "7", "--audio-out", dir / (name + ".wav")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string err;
    auto rec = AudioClip::Load(dir / (name + ".wav"), &err);
    EXPECT_TRUE(rec) << err;
    return rec;
}

constexpr double kSilence = 1e-8;
constexpr double kAudible = 1e-5;

// Music off and on again with the settings switch: silent between, the music back after.
TEST(MusicRecording, MusicOffThenOnInTheMenuIsHeardAgain) {
    TempDir dir("musicmenu");
    auto rec = Record(dir, "menu",
                      "0 set Sound 0\n"  // the music alone in the recording
                      "0.1 click Canvas/DailyRewardPanel/ClaimButton\n"  // it covers the menu until 1 s
                      "1.5 click Canvas/MainPanel/SettingsButton\n"
                      "2.0 click Canvas/SettingsPanel/MusicOnSwitch\n"
                      "3.0 click Canvas/SettingsPanel/MusicOffSwitch\n"
                      "4.5 quit\n");
    ASSERT_TRUE(rec);
    EXPECT_GT(Energy(*rec, 0.2, 0.9), kAudible);    // the menu's music
    EXPECT_LT(Energy(*rec, 2.1, 2.9), kSilence);    // switched off
    EXPECT_GT(Energy(*rec, 3.2, 4.4), kAudible);    // and on again
}

// A level's music comes in after its silent start. The run with the music saved off is the
// same frame for frame otherwise (engine, effects), so their difference is the music.
TEST(MusicRecording, ALevelsMusicIsHeardAfterItsSilentStart) {
    TempDir dir("musiclevel");
    const std::string play =
        "0.1 click Canvas/DailyRewardPanel/ClaimButton\n"  // it covers the menu until 1 s
        "1.5 click Canvas/MainPanel/PlayButton\n"
        "2.0 click Canvas/LevelsPanel/NormalLevels/Level1\n"
        "2.5 click Canvas/LevelsPanel/LoadButton\n"
        "16 quit\n";
    auto on = Record(dir, "on", play);
    auto off = Record(dir, "off", "0 set Music 0\n" + play);
    ASSERT_TRUE(on && off);
    // The level is on from about 3.5 s and silent for its first eight seconds.
    EXPECT_LT(DifferenceEnergy(*on, *off, 4.5, 11.0), kSilence);
    EXPECT_GT(DifferenceEnergy(*on, *off, 12.5, 15.5), kAudible);
}

}  // namespace
}  // namespace st
