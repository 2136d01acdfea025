/*
 * Checks the weather components and the television against the times and settings that switch
 * them. Objects start in a known state, RunTo moves the clock forward, and active flags are
 * compared shortly before and after each expected change. Sample times have to rise within a test,
 * because RunTo cannot go back and returns at once for a time already passed.
 */
#include <gtest/gtest.h>

#include "audio_env/rainandthunderstorm.h"
#include "audio_env/rainonoff.h"
#include "audio_env/thunderonoff.h"
#include "audio_env/thunderonofffreemode.h"
#include "audio_env/tvonoff.h"
#include "platform/core/Time.h"
#include "platform/motion/Animation.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Weather timetables run for minutes: ten frames a second keeps them quick.
class Weather : public test::TestWorld {
protected:
    // The base set-up has to come first, since rt is used right after it. At ten frames a second a
    // step is 0.1 s, so a sample half a second from a change leaves about five frames of slack.
    void SetUp() override {
        TestWorld::SetUp();
        rt->SetTargetFrameRate(10);
    }
    GameObject* Off(const std::string& name) {
        GameObject* g = Make(name);
        g->SetActive(false);
        return g;
    }
    // Steps until `seconds` of unscaled time have gone by since the run began.
    void RunTo(float seconds) {
        while (Time::unscaledTime() < seconds - 1e-4f) rt->Step();
    }
};

// Rain falls from 30 to 60 s, from 90 to 120 s and so on, with the last spell from 570 to 600 s.
// So 545 is dry, 575 is wet, and 700 and 1000 must stay dry.
TEST_F(Weather, RainComesForHalfOfEveryMinuteFromHalfAMinuteToTenMinutes) {
    GameObject* rain = Off("Rain");
    GameObject* overlay = Off("RainOverlay");
    GameObject* lights = Make("Lights");
    auto* flicker = lights->AddComponent<Animation>();
    // Starts disabled to match the dry state, so the first row fails if anything enables it early.
    flicker->SetEnabled(false);
    auto* r = Make("Weather")->AddComponent<rainonoff>();
    r->rain = rain;
    r->rainframeuiimage = overlay;
    r->lightonoffeffect = flicker;
    const struct {
        float at;
        bool raining;
    } table[] = {{29.5f, false}, {30.5f, true}, {45, true}, {59.5f, true}, {60.5f, false}, {75, false},
                 {90.5f, true}, {545, false}, {575, true}, {599.5f, true}, {600.5f, false}, {700, false}, {1000, false}};
    for (const auto& row : table) {
        RunTo(row.at);
        SCOPED_TRACE(row.at);
        EXPECT_EQ(rain->activeSelf(), row.raining);
        EXPECT_EQ(overlay->activeSelf(), row.raining);
        EXPECT_EQ(flicker->enabled(), row.raining);
    }
    // Once the last spell is over, no timed call may be left pending.
    EXPECT_FALSE(r->IsInvoking());
}

// RunTo counts unscaled time, which goes on during the pause, so each change shows 25 s late:
// lightning due at 5 s appears at 30, the late storm due at 20 at 45, and the rain due at 30 at
// 55.
TEST_F(Weather, APauseDelaysEveryTimetableByItsLength) {
    GameObject* rain = Off("Rain");
    auto* r = Make("Rain timetable")->AddComponent<rainonoff>();
    r->rain = rain;
    // Both storm objects are made active, so finding them off after one step shows that the
    // component put them out.
    GameObject* late = Make("LateRain");
    GameObject* storm = Make("Storm");
    auto* s = Make("Late storm")->AddComponent<rainandthunderstorm>();
    s->rain = late;
    s->thunderstorm = storm;
    GameObject* ui = Off("ThunderUi");
    Make("Lightning")->AddComponent<thunderonoff>()->thunderui = ui;
    rt->Step();
    EXPECT_FALSE(late->activeSelf()) << "the late storm starts dry";
    EXPECT_FALSE(storm->activeSelf());

    RunTo(2);
    Time::SetTimeScale(0);  // paused for 25 s
    RunTo(27);
    Time::SetTimeScale(1);
    const struct {
        float at;
        bool thunder, storm, rain;
    } table[] = {{29.5f, false, false, false}, {30.5f, true, false, false}, {44.5f, true, false, false},
                 {45.5f, true, true, false},   {54.5f, true, true, false},  {55.5f, false, true, true},
                 {84.5f, false, true, true},   {85.5f, false, true, false}, {90.5f, true, true, false}};
    for (const auto& row : table) {
        RunTo(row.at);
        SCOPED_TRACE(row.at);
        EXPECT_EQ(ui->activeSelf(), row.thunder);
        EXPECT_EQ(late->activeSelf() && storm->activeSelf(), row.storm);
        EXPECT_EQ(rain->activeSelf(), row.rain);
    }
}

// The spells run from about 5 to 30 s, 65 to 90 s and 125 to 150 s; the sample at 400 s checks
// that the overlay is off long after the third.
TEST_F(Weather, LightningOverlayComesOnThreeTimesForTwentyFiveSeconds) {
    GameObject* ui = Off("ThunderUi");
    Make("Lightning")->AddComponent<thunderonoff>()->thunderui = ui;
    for (auto [at, on] : std::initializer_list<std::pair<float, bool>>{
             {4.5f, false}, {5.5f, true}, {29.5f, true}, {30.5f, false}, {65.5f, true}, {90.5f, false},
             {125.5f, true}, {150.5f, false}, {400, false}}) {
        RunTo(at);
        EXPECT_EQ(ui->activeSelf(), on) << at;
    }
}

// The free stunt world: "RAINOFF" absent (0) keeps the rain and lasting lightning; 1 takes both away.
class FreeStuntWeather : public Weather, public ::testing::WithParamInterface<int> {};

TEST_P(FreeStuntWeather, RainAndLightningFollowTheSavedSwitch) {
    const int rainOff = GetParam();
    // A parameter of -1 leaves the key unwritten, which has to act like a saved 0.
    if (rainOff >= 0) PrefStore::SetInt(keys::RainOff, rainOff);
    GameObject* rain = Off("AllRain");
    GameObject* ui = Make("ThunderUi");  // whatever the scene starts with
    auto* w = Make("Weather")->AddComponent<thunderonofffreemode>();
    w->thunderui = ui;
    w->rain3all = rain;
    const bool raining = rainOff != 1;
    rt->Step();
    EXPECT_EQ(rain->activeSelf(), raining);
    // Put out by hand, so that it can only be lit again by the component.
    ui->SetActive(false);
    // With rain the overlay lights at 5 s and has to last: at 31, 91 and 151 s the ordinary
    // lightning timetable would have it off. With the rain switched off it must stay dark at every
    // sample.
    for (float at : {4.5f, 5.5f, 31.0f, 70.0f, 91.0f, 151.0f, 300.0f}) {
        RunTo(at);
        EXPECT_EQ(ui->activeSelf(), raining && at > 5) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(RainOff, FreeStuntWeather, ::testing::Values(-1, 0, 1),
                         [](const ::testing::TestParamInfo<int>& p) {
                             // Test names allow only letters, digits and underscores, so -1 needs
                             // a word instead of its minus sign.
                             return p.param < 0 ? std::string("Absent") : "Saved" + std::to_string(p.param);
                         });

// The saved switch does not put out an overlay that is already lit; that waits for the off time at
// 30 s.
TEST_F(Weather, WithTheRainSwitchedOffALitOverlayGoesOutAtTheNextOffTime) {
    PrefStore::SetInt(keys::RainOff, 1);
    GameObject* ui = Make("ThunderUi");
    Make("Weather")->AddComponent<thunderonofffreemode>()->thunderui = ui;
    RunTo(29.5f);
    EXPECT_TRUE(ui->activeSelf());
    RunTo(30.5f);
    EXPECT_FALSE(ui->activeSelf());
}

TEST_F(Weather, TheTelevisionPlaysItsVideoFromThreeThousandMegabytes) {
    for (auto [mb, video] : std::initializer_list<std::pair<int, bool>>{{2999, false}, {3000, true}, {512, false}, {16000, true}}) {
        SCOPED_TRACE(mb);
        // Set before the scene is built, so that the new component starts with this memory size.
        // The limit itself counts as enough: 2999 shows the still image, 3000 the video.
        Device::OverrideMemory(mb);
        rt->NewScene("tv");
        // Both objects start active, so exactly one of them has to be switched off.
        GameObject* vid = Make("VideoTv");
        GameObject* still = Make("ImageTv");
        auto* tv = Make("Tv")->AddComponent<tvonoff>();
        tv->videotv = vid;
        tv->imagetv = still;
        rt->Step();
        EXPECT_EQ(vid->activeSelf(), video);
        EXPECT_EQ(still->activeSelf(), !video);
    }
}

}  // namespace
}  // namespace st
