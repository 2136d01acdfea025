/*
 * Drives the level menu with scripted clicks and checks the outcome in state dumps and, for the
 * unlocked level, in the recorded sound. One run picks an open level and follows it through the
 * loading panel into the level scene; the other clicks a locked level and expects no choice to be
 * stored. The sound check compares the recording with the source clip by shape, so it can tell
 * which effect played and not just that something did.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "support/AudioEnergy.h"
#include "support/RunBinary.h"

namespace st {
namespace {
using test::Energy;
using test::RunScript;
using test::TempDir;

// How well the recording from `at` on matches the clip played at pitch 1 (1 = the same shape).
double Match(const AudioClip& rec, double at, const AudioClip& clip) {
    // Clip samples per recorded sample: a 24000 Hz clip in a 48000 Hz recording gives 0.5, so i =
    // 3 reads the clip at 1.5, halfway between samples 1 and 2.
    const double ratio = static_cast<double>(clip.SampleRate()) / rec.SampleRate();
    const size_t start = static_cast<size_t>(std::llround(at * rec.SampleRate()));
    double best = 0;
    // The click lands at the start of a frame; allow a frame of slack either way.
    for (long shift = -800; shift <= 800; shift += 4) {
        // Fresh sums for each shift; at 48000 Hz, 800 samples are 1/60 s.
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 0; i + 1 < static_cast<size_t>(clip.Length() * rec.SampleRate()); i += 3) {
            const long r = static_cast<long>(start + i) + shift;
            // A shift that would begin before the recording stops at i = 0 with empty sums and is
            // passed over below; one that runs off the end is judged on the part that fits.
            if (r < 0 || static_cast<size_t>(r) >= rec.FrameCount()) break;
            const double pos = static_cast<double>(i) * ratio;
            const size_t k = static_cast<size_t>(pos);
            if (k + 1 >= clip.FrameCount()) break;
            const double f = pos - static_cast<double>(k);
            const double c = clip.Sample(k, 0) * (1 - f) + clip.Sample(k + 1, 0) * f;
            const double m = rec.Sample(static_cast<size_t>(r), 0);
            xy += c * m;
            xx += c * c;
            yy += m * m;
        }
        // Dividing by both energies cancels loudness: at half volume xy halves and so does the
        // root. The test for zero avoids dividing by it on silence, and since best starts at 0, an
        // inverted shape scores 0.
        if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
    }
    return best;
}

TEST(MenuFlow, PickLevelThreeAndLoadIt) {
    TempDir dir("menuflow");
    auto r = RunScript(dir, "s",
                       "0 set Music 0\n"  // only the effects in the recording
                       "0 set UnlockedLevels 3\n"
                       "0.1 click Canvas/DailyRewardPanel/ClaimButton\n"  // closed by 1 s
                       "1.5 click Canvas/MainPanel/PlayButton\n"
                       "3.0 click Canvas/LevelsPanel/NormalLevels/Level3\n"
                       "4.0 click Canvas/LevelsPanel/LoadButton\n"
                       "4.5 dump " + dir / "loading.json" + "\n6 quit\n",
                       {"--dump", dir / "end.json", "--audio-out", dir / "out.wav"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto loading = test::ReadJson(dir / "loading.json");
    // Taken half a second after the load click: the menu scene is still current, behind its
    // loading panel.
    EXPECT_EQ(loading["scene"], 1);
    EXPECT_TRUE(loading["objects"]["Canvas/LoadingPanel"]["active"]);
    auto end = test::ReadJson(dir / "end.json");
    EXPECT_EQ(end["scene"], 2);
    EXPECT_EQ(end["prefs"]["CurrentLevel"], 3);
    EXPECT_EQ(end["prefs"]["Mode"], 1);

    std::string err;
    auto rec = AudioClip::Load(dir / "out.wav", &err);
    ASSERT_TRUE(rec) << err;
    auto go = AudioClip::Load(std::string(STUNT_SOURCE_ASSETS) + "/audio/countdown_go.wav", &err);
    ASSERT_TRUE(go) << err;
    // This window ends just before the click at 3.0, so with the music off the energy found after
    // it comes from that click.
    EXPECT_LT(Energy(*rec, 2.6, 2.95), 1e-8);  // quiet after the panel sounds
    EXPECT_GT(Energy(*rec, 3.0, 3.4), 1e-5);   // the level-open sound
    EXPECT_GT(Match(*rec, 3.0, *go), 0.9);
}

// Unlike the test above, this script sets no UnlockedLevels, so level 3 keeps its lock.
TEST(MenuFlow, ALockedLevelCannotBePicked) {
    TempDir dir("locked");
    auto r = RunScript(dir, "s",
                       "0.1 click Canvas/DailyRewardPanel/ClaimButton\n"
                       "1.5 click Canvas/MainPanel/PlayButton\n"
                       "2.0 click Canvas/LevelsPanel/NormalLevels/Level3/Lock\n"
                       "2.5 quit\n",
                       {"--dump", dir / "end.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto end = test::ReadJson(dir / "end.json");
    // The key must be absent altogether, not merely hold some other level.
    EXPECT_FALSE(end["prefs"].contains("CurrentLevel"));
    EXPECT_TRUE(end["objects"]["Canvas/LevelsPanel/NormalLevels/Level3/Lock"]["active"]);
    // Level 1 shows the opposite state, so the check above cannot pass just because each lock is
    // on.
    EXPECT_FALSE(end["objects"]["Canvas/LevelsPanel/NormalLevels/Level1/Lock"]["active"]);
}

}  // namespace
}  // namespace st
