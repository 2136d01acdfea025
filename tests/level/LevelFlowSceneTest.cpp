// A level's flow in the game's own scene files, as the player meets it: the countdown and the
// short intro, the music, the end of a failed level, the skip and the clear panel's buttons on
// a mode's last level, and the free ride's edges. The ad manager of the loader scene and the
// test analytics are there, so events and ads are counted as the player's run makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "level/OutcomeWorld.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingButtons.h"
#include "shell/PrefKeys.h"
#include "track/CheckPointManager.h"
#include "track/TrackCentreLine.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

class LevelFlowScene : public test::OutcomeWorld {
protected:
    void SetUp() override {
        OutcomeWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
        BootAds();
        PrefStore::SetInt(keys::Check, 1);  // the checkpoint tutorial counts as seen
    }
    // Loads a gameplay scene for a mode's level, as the menu leaves the profile.
    void Play(const char* file, int buildIndex, int mode, int levelsMode, int level) {
        PrefStore::SetInt(keys::Mode, mode);
        PrefStore::SetInt(keys::LevelsMode, levelsMode);
        PrefStore::SetInt(mode == 2 ? keys::DifficultCurrentLevel : keys::CurrentLevel, level);
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + file, buildIndex));
        rt->Step();
        lm = LevelManager::instance.get();
        cm = CarManager::instance.get();
        ASSERT_TRUE(lm && cm && cm->activePlayerVehicle);
    }
    GameObject* At(const std::string& path) {
        GameObject* g = rt->Find(path);
        EXPECT_TRUE(g) << path;
        return g;
    }
    bool Shown(const std::string& path) {
        GameObject* g = At(path);
        return g && g->activeInHierarchy();
    }
    // A pointer's press and release on the button, as the player taps it.
    void Tap(const std::string& path) {
        GameObject* g = At(path);
        ASSERT_TRUE(g);
        ASSERT_TRUE(g->activeInHierarchy()) << path << " is not on screen";
        ASSERT_TRUE(EventSystem::ClickObject(*g)) << path << " cannot be pressed";
    }
    // Puts the car, standing still, at a place (as a revive would).
    void PutCarAt(const Vec3& at, float heading = 0) {
        Rigidbody* body = cm->playerRigidBody.get();
        ASSERT_TRUE(body);
        body->SetIsKinematic(true);
        cm->activePlayerVehicle->transform().SetPositionAndRotation(at, EulerToQuat(Vec3(0, heading, 0)));
        body->SetIsKinematic(false);
    }
    Vec3 CarPosition() { return cm->activePlayerVehicle->transform().position(); }
};

// ---- the start ----

TEST_F(LevelFlowScene, CountdownNumbersShowForTheirOwnStepOnlyAndAreGoneWhileDriving) {
    Play("levels.json", 2, 1, 0, 1);
    const char* numbers[] = {"Three", "Two", "One"};
    std::vector<std::vector<bool>> shown(3);
    for (int f = 0; f < 6 * 60; ++f) {
        rt->Step();
        for (int i = 0; i < 3; ++i) shown[i].push_back(Shown(std::string("Canvas/StartCountDownPanel/") + numbers[i]));
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(numbers[i]);
        // One stretch of about a second (its flight in and out), then never again.
        int stretches = 0, frames = 0;
        for (size_t f = 0; f < shown[i].size(); ++f) {
            frames += shown[i][f];
            stretches += shown[i][f] && (f == 0 || !shown[i][f - 1]);
        }
        EXPECT_EQ(stretches, 1);
        EXPECT_NEAR(frames, 60, 3);
        EXPECT_FALSE(shown[i].back());
    }
    EXPECT_TRUE(lm->isGameStarted);
}

TEST_F(LevelFlowScene, LevelTwosShortIntroCountsDownToGo) {
    Play("levels.json", 2, 1, 0, 2);
    const std::string screens = "Level/LevelRoots/Level2/Intro/IntroCanvas";
    std::vector<std::string> seen;
    for (int f = 0; f < 6 * 60; ++f) {
        rt->Step();
        std::string now;
        for (const char* s : {"One", "Two", "Three", "GO"})
            if (Shown(screens + "/" + s)) now += At(screens + "/" + s + "/Label")->GetComponent<Text>()->text;
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        // The countdown panel of the other levels stays out of this intro.
        for (const char* n : {"Three", "Two", "One"})
            ASSERT_FALSE(Shown(std::string("Canvas/StartCountDownPanel/") + n)) << n << " at frame " << f;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "GO!"}));
}

// ---- music ----

TEST_F(LevelFlowScene, TheLevelsMusicPlaysAfterTheSilentStartAndAgainAfterAPause) {
    Play("levels.json", 2, 1, 0, 1);
    AudioSource* music = At("Audio/Music/Player")->GetComponent<AudioSource>();
    ASSERT_TRUE(music);
    rt->StepSeconds(7.5f);
    EXPECT_FALSE(music->isPlaying());  // the first eight seconds are silent
    rt->StepSeconds(1);
    EXPECT_TRUE(music->isPlaying());
    Tap("Canvas/GamePlayPanel/PauseButton");
    EXPECT_FALSE(music->isPlaying());
    Tap("Canvas/PausePanel/ResumeButton");
    EXPECT_TRUE(music->isPlaying());
}

// Switched off in the settings, music and effects stay off through the level: its silent
// start ending and a resume bring back only what the player has on.
TEST_F(LevelFlowScene, MusicAndEffectsSwitchedOffStayOffInTheLevel) {
    PrefStore::SetInt(keys::Music, 0);
    PrefStore::SetInt(keys::Sound, 0);
    Play("levels.json", 2, 1, 0, 1);
    AudioSource* music = At("Audio/Music/Player")->GetComponent<AudioSource>();
    rt->StepSeconds(9);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(Shown("Audio/Sound/Effects"));
    Tap("Canvas/GamePlayPanel/PauseButton");
    Tap("Canvas/PausePanel/ResumeButton");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(Shown("Audio/Sound/Effects"));
    EXPECT_EQ(PrefStore::GetInt(keys::Music), 0);
    EXPECT_EQ(PrefStore::GetInt(keys::Sound), 0);
}

// ---- failure ----

struct FinalFall {
    const char* name;
    bool revivesUsed;  // a checkpoint passed and both revive offers made already
};
void PrintTo(const FinalFall& c, std::ostream* os) { *os << c.name; }

class FinalFailure : public LevelFlowScene, public ::testing::WithParamInterface<FinalFall> {};

// The car falls through the gap's failure volume and on into the one under the whole track:
// one failure, one event, one failure panel with its banner and interstitial.
TEST_P(FinalFailure, FallingThroughTwoVolumesFailsOnce) {
    Play("levels.json", 2, 2, 1, 3);
    if (GetParam().revivesUsed) {
        CheckPointManager::instance->revivePosition = &At("Level/LevelRoots/Difficult3/StartPoint")->transform();
        lm->failedCount = lm->chances + 1;
        lm->revivecount = 2;
    }
    const int failedBefore = lm->failedCount;
    const int inter = InterstitialShows(), rects = RectShows();
    // Over the middle of the level's gap, as a car falling short of the landing.
    auto* line = At("Level/LevelRoots/Difficult3")->GetComponent<TrackCentreLine>();
    ASSERT_TRUE(line);
    std::vector<Vec3> gap;
    for (const auto& sample : line->samples)
        if (sample.gap) gap.push_back(sample.position);
    ASSERT_FALSE(gap.empty()) << "no gap on the level";
    const Vec3 over = gap[gap.size() / 2];
    PutCarAt(over + Vec3(0, 6, 0));
    rt->StepSeconds(3);
    ASSERT_LT(CarPosition().y, over.y - 25) << "the car did not fall on through the volumes under the gap";
    rt->StepSeconds(5);
    EXPECT_EQ(lm->failedCount, failedBefore + 1);
    EXPECT_EQ(Count("user_2mode_fail_level_3"), 1);
    EXPECT_TRUE(Shown("Canvas/LevelFailedPanel"));
    EXPECT_EQ(InterstitialShows(), inter + 1);
    EXPECT_EQ(RectShows() - rects, 1);
}

INSTANTIATE_TEST_SUITE_P(Falls, FinalFailure,
                         ::testing::Values(FinalFall{"BeforeAnyCheckpoint", false},
                                           FinalFall{"AfterTheLastReviveOffer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlowScene, TheFailurePanelsSkipGoesOnceTheSkipIsUsedAndStaysGone) {
    Play("levels.json", 2, 1, 0, 1);
    rt->StepSeconds(3);
    lm->LevelFailed();  // no checkpoint: the final failure
    rt->StepSeconds(5.5f);
    ASSERT_TRUE(Shown("Canvas/LevelFailedPanel"));
    Tap("Canvas/LevelFailedPanel/SkipButton");
    EXPECT_EQ(PrefStore::GetInt(keys::SkipAllow), 1);
    EXPECT_FALSE(Shown("Canvas/LevelFailedPanel/SkipButton"));
    EXPECT_FALSE(Shown("Canvas/GamePlayPanel/SkipButton"));
    // The video did not pay; the player restarts, fails again: no skip offered.
    Tap("Canvas/LevelFailedPanel/RestartButton");
    rt->StepFrames(2);
    lm = LevelManager::instance.get();
    ASSERT_TRUE(lm);
    rt->StepSeconds(3);
    lm->LevelFailed();
    rt->StepSeconds(5.5f);
    ASSERT_TRUE(Shown("Canvas/LevelFailedPanel"));
    EXPECT_FALSE(Shown("Canvas/LevelFailedPanel/SkipButton"));
    EXPECT_FALSE(Shown("Canvas/GamePlayPanel/SkipButton"));
}

// ---- the clear panel on a mode's last level ----

struct LastLevel {
    const char* name;
    int mode, levelsMode;
    std::string_view key;
    bool last;  // the mode's last level, else the one before it
};
void PrintTo(const LastLevel& c, std::ostream* os) { *os << c.name; }

class ClearPanelWayOn : public LevelFlowScene, public ::testing::WithParamInterface<LastLevel> {};

// NO THANKS goes on to the next level, except on a mode's last level: there it goes back to
// the menu, and nothing leads to a level beyond the mode's.
TEST_P(ClearPanelWayOn, NoThanksLeadsToTheNextLevelOrFromTheLastBackToTheMenu) {
    const LastLevel& c = GetParam();
    Play("levels.json", 2, c.mode, c.levelsMode, 1);
    const int count = static_cast<int>(c.mode == 2 ? lm->dlevels.size() : lm->levels.size());
    ASSERT_GE(count, 2);
    const int level = c.last ? count : count - 1;
    Play("levels.json", 2, c.mode, c.levelsMode, level);
    rt->StepSeconds(2);
    lm->LevelClear();
    rt->StepSeconds(11 + 3.2f);
    EXPECT_EQ(Shown("Canvas/LevelClearPanel/Content/NextButton"), !c.last);
    Tap("Canvas/LevelClearPanel/Content/NoThanks");
    rt->StepSeconds(1);
    EXPECT_EQ(PrefStore::GetInt(c.key), c.last ? level : level + 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.last ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClearPanelWayOn,
                         ::testing::Values(LastLevel{"LevelsOneBeforeTheLast", 1, 0, keys::CurrentLevel, false},
                                           LastLevel{"LevelsLast", 1, 0, keys::CurrentLevel, true},
                                           LastLevel{"DifficultLast", 2, 1, keys::DifficultCurrentLevel, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the free ride's edges ----

struct Edge {
    const char* name;
    Vec3 from;      // on the ground, clear of the pickups, the lake and the goal
    float heading;  // facing the edge
};
void PrintTo(const Edge& c, std::ostream* os) { *os << c.name; }

class FreeRideEdge : public LevelFlowScene, public ::testing::WithParamInterface<Edge> {};

// Driven off the ground at any edge the car meets a failure volume, not an endless fall; on
// the way nothing ends the ride as if it were a level with a finish.
TEST_P(FreeRideEdge, DrivingOffTheGroundFails) {
    Play("freestunt.json", 3, 4, 2, 1);
    const Edge& e = GetParam();
    PutCarAt(e.from, e.heading);
    DrivingButtons::instance()->SetGas(true);
    bool failed = false;
    for (int f = 0; f < 25 * 60 && !failed && !lm->levelCleared; ++f) {
        rt->Step();
        failed = lm->failedCount > 0;
    }
    EXPECT_FALSE(lm->levelCleared);
    EXPECT_TRUE(failed) << "at " << CarPosition().x << " " << CarPosition().y << " " << CarPosition().z;
    EXPECT_GT(CarPosition().y, -100);
}

INSTANTIATE_TEST_SUITE_P(Edges, FreeRideEdge,
                         ::testing::Values(Edge{"Ahead", {60, 0.6f, 90}, 0}, Edge{"Right", {110, 0.6f, -40}, 90},
                                           Edge{"Behind", {0, 0.6f, -110}, 180}, Edge{"Left", {-110, 0.6f, 0}, -90}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace st
