/*
 * Checks LevelManager in a small hand-built scene instead of the game's scene files. A test stores
 * the progress keys it depends on, then calls Build, which makes the level roots, wires the
 * managers to them and runs one step so that a level is picked. The test then reads the outcome
 * from the shared objects (roots, sounds, buttons, label, gravity), or calls the manager's methods
 * and steps the clock further. A test that builds more than once opens a new scene and empties
 * both root lists in between.
 */
#include <gtest/gtest.h>

#include "audio_env/SoundManager.h"
#include "level/LevelManager.h"
#include "platform/physics/Physics.h"
#include "shell/PrefKeys.h"
#include "../platform/vehicle/VehicleFixture.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

// A gameplay scene in miniature: level roots for both modes, a driving camera, the level's
// sound sources and music, progress buttons, and (when asked) the player's car.
class LevelSetUp : public test::VehicleTest {
protected:
    LevelManager* lm = nullptr;
    CarManager* cm = nullptr;
    Camera* cam = nullptr;
    GameObject *audio = nullptr, *music = nullptr, *progress = nullptr, *jumps = nullptr;
    // Build appends to these and never empties them. After a new scene the old pointers must be
    // cleared first, or ActiveLevel would read objects of the scene before and count the new roots
    // from the wrong index.
    std::vector<GameObject*> levels, dlevels;
    // The car's pose is read inside Build, and only with withCar set, so a test changes these two
    // fields before it calls Build.
    Vec3 carPosition{0, 0.6f, 0};
    Quat carRotation{1, 0, 0, 0};

    // Writes the mode but not the level: the caller stores that mode's level key beforehand. The
    // managers' object stays inactive while components are added and fields filled, so the order
    // of the wiring inside does not matter.
    void Build(int mode, int levelCount = 8, int difficultCount = 8, bool withCar = false) {
        PrefStore::SetInt(keys::Mode, mode);
        GameObject* managers = Make("Managers");
        managers->SetActive(false);
        GameObject* roots = Make("Levels");
        for (int i = 0; i < levelCount; ++i) levels.push_back(Make("Level" + std::to_string(i + 1), roots));
        for (int i = 0; i < difficultCount; ++i) dlevels.push_back(Make("Hard" + std::to_string(i + 1), roots));
        for (auto* l : levels) l->SetActive(false);  // level roots start hidden in the scene files
        for (auto* l : dlevels) l->SetActive(false);
        cam = Make("DrivingCamera")->AddComponent<Camera>();
        audio = Make("LevelAudio");
        music = Make("Music");
        progress = Make("NextButton");
        jumps = Make("Jumps");
        jumps->SetActive(false);
        auto* sm = managers->AddComponent<SoundManager>();
        sm->music = music;
        lm = managers->AddComponent<LevelManager>();
        for (auto* l : levels) lm->levels.push_back(l);
        for (auto* l : dlevels) lm->dlevels.push_back(l);
        lm->DrivingCamera = &cam->gameObject();
        lm->DrivingCameraComponent = cam;
        lm->AllAudioSource = audio;
        lm->levelprogressbuttons = {progress};
        lm->jumpControls = jumps;
        lm->CurrentLevelText = Make("LevelText")->AddComponent<Text>();
        if (withCar) {
            Ground();
            cm = managers->AddComponent<CarManager>();
            VehicleController* car = Car(Vec3(0, 0.6f, 0), 0);
            car->transform().SetPositionAndRotation(carPosition, carRotation);
            cm->activePlayerVehicles = {car};
            cm->NosFillImage = Make("Nos")->AddComponent<Image>();
        }
        // Switched on only now, when roots, camera, sounds and car are all assigned; the step
        // after it lets the managers' start-up run before a test looks at the scene.
        managers->SetActive(true);
        rt->Step();
    }
    // Gives the shown root's number counted from 1, 0 when none is shown, and -1 when more than
    // one is, so comparing with a level number also proves that the other roots are hidden.
    int ActiveLevel(const std::vector<GameObject*>& roots) {
        int found = 0;
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i]->activeSelf()) found = found ? -1 : static_cast<int>(i) + 1;
        return found;
    }
};

// With eight levels a stored 0 plays level 1 and a stored 99 plays level 8, yet the label still
// reads "0" and "99". The progress button goes by the played level, so 99 hides it just as 8 does.
TEST_F(LevelSetUp, StoredLevelsOutOfRangeAreClampedButShownAsStored) {
    const struct {
        int stored, played;
        bool lastLevel;
    } cases[] = {{0, 1, false}, {3, 3, false}, {8, 8, true}, {99, 8, true}};
    for (const auto& c : cases) {
        rt->NewScene("level");
        levels.clear();
        dlevels.clear();
        PrefStore::SetInt(keys::CurrentLevel, c.stored);
        Build(1);
        EXPECT_EQ(ActiveLevel(levels), c.played) << c.stored;
        EXPECT_EQ(ActiveLevel(dlevels), 0);
        EXPECT_EQ(lm->CurrentLevelText->text, std::to_string(c.stored));
        EXPECT_EQ(progress->activeSelf(), !c.lastLevel) << c.stored;
    }
}

// The tweaks hang on mode and level together: level 6 has gravity -7 in mode 1 but the normal
// -9.81 in mode 3. Starting each case at -7 shows that the normal levels put gravity back rather
// than merely leave it alone.
TEST_F(LevelSetUp, LevelTweaksByModeAndLevel) {
    const struct {
        int mode, level;
        float gravityY, farClip;
    } cases[] = {{1, 2, -9.81f, 400}, {1, 6, -7, 1000}, {2, 7, -7, 1000}, {2, 8, -9.81f, 800},
                 {1, 3, -9.81f, 1000}, {3, 6, -9.81f, 1000}, {3, 2, -9.81f, 1000}};
    for (const auto& c : cases) {
        rt->NewScene("level");
        levels.clear();
        dlevels.clear();
        Physics::SetGravity(Vec3(0, -7, 0));  // as if a low-gravity level ran before
        // The same number goes under all three level keys, so a case holds whichever of them its
        // mode reads.
        PrefStore::SetInt(keys::CurrentLevel, c.level);
        PrefStore::SetInt(keys::DifficultCurrentLevel, c.level);
        PrefStore::SetInt(keys::MultiplayerCurrentLevel, c.level);
        Build(c.mode);
        EXPECT_NEAR(Physics::gravity().y, c.gravityY, 1e-4f) << c.mode << "/" << c.level;
        EXPECT_EQ(cam->farClipPlane, c.farClip) << c.mode << "/" << c.level;
        EXPECT_EQ(lm->chances, c.mode == 2 ? 6 : 3);
    }
}

TEST_F(LevelSetUp, TheLevelIsSilentForItsFirstEightSeconds) {
    Build(1);
    EXPECT_FALSE(audio->activeSelf());
    EXPECT_FALSE(music->activeSelf());
    rt->StepSeconds(7.9f);
    EXPECT_FALSE(music->activeSelf());
    rt->StepSeconds(0.2f);
    EXPECT_TRUE(audio->activeSelf());
    EXPECT_TRUE(music->activeSelf());
    EXPECT_TRUE(lm->isGameStarted);  // 2 s after the start of play
}

TEST_F(LevelSetUp, PauseStopsTimeAndResumeBringsTheSoundBack) {
    Build(1);
    // Nine seconds take the level past its silent start; earlier the music would be off anyway and
    // the pause would prove nothing.
    rt->StepSeconds(9);
    lm->Pause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(music->activeSelf());
    lm->Resume();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(music->activeSelf());
    EXPECT_TRUE(audio->activeSelf());
}

TEST_F(LevelSetUp, NextLevelRaisesTheModesKeyOnlyInLevelModes) {
    PrefStore::SetInt(keys::DifficultCurrentLevel, 4);
    Build(2);
    lm->NextLevel();
    EXPECT_EQ(PrefStore::GetInt(keys::DifficultCurrentLevel), 5);
    rt->NewScene("free");
    levels.clear();
    dlevels.clear();
    Build(4);
    // Taken after Build, so that whatever the set-up itself stores is not mistaken for a change
    // made by NextLevel.
    const auto before = PrefStore::Current()->Entries();
    lm->NextLevel();
    EXPECT_EQ(PrefStore::Current()->Entries(), before);
}

TEST_F(LevelSetUp, OnlyThePlayedSetsLastLevelHidesTheProgressButtons) {
    // A scene without difficult roots (the race's) still offers the next level until its last.
    const struct {
        int mode, level;
        bool shown;
    } cases[] = {{1, 2, true}, {1, 8, false}, {3, 2, true}, {3, 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        rt->NewScene("level");
        levels.clear();
        dlevels.clear();
        PrefStore::SetInt(keys::CurrentLevel, c.level);
        PrefStore::SetInt(keys::MultiplayerCurrentLevel, c.level);
        // With no difficult roots at all, a button rule that looked at the wrong list would
        // compare the level with a count of 0 and hide the button on level 2 already.
        Build(c.mode, 8, 0);
        EXPECT_EQ(progress->activeSelf(), c.shown);
    }
}

// Two presses with a release between them lift the gauge from 0.5 to 0.501, so a press is worth
// 0.0005 and the release nothing.
TEST_F(LevelSetUp, EveryGasPressAddsToTheNitroGauge) {
    Build(1, 8, 8, true);
    Image* g = cm->NosFillImage.get();
    g->SetFillAmount(0.5f);
    lm->RacePedal(true);
    lm->RacePedal(false);
    lm->RacePedal(true);
    EXPECT_NEAR(g->fillAmount(), 0.501f, 1e-6f);
}

TEST_F(LevelSetUp, AStuckCarInTheDifficultModeGetsJumpButtonsAfterThreeRealSeconds) {
    carPosition = Vec3(0, 1.2f, 0);
    carPosition = Vec3(0, 1.5f, 0);
    carRotation = EulerToQuat(Vec3(0, 0, 180));  // on its roof
    Build(2, 8, 8, true);
    VehicleController* car = cm->activePlayerVehicle.get();
    // Gives the car time to drop onto its roof and be noticed as stuck, which must hold before the
    // pedal is pressed.
    rt->StepSeconds(2);
    ASSERT_TRUE(LevelManager::isStuck) << Grounded(car) << " wheels down, up " << Up(car).x << "," << Up(car).y
                                       << " speed " << car->currentSpeed;
    Time::SetTimeScale(0);  // real time goes on while paused
    lm->RacePedal(true);
    // The wait counts from the pedal press: nothing at 2.9 seconds, the buttons at 3.1.
    rt->StepSeconds(2.9f);
    EXPECT_FALSE(jumps->activeSelf());
    rt->StepSeconds(0.2f);
    EXPECT_TRUE(jumps->activeSelf());
}

// Coins fall from 900 to 1, not to 0, and the difficult mode's unlocked levels keep their 5.
TEST_F(LevelSetUp, ClearAllStoreDataResetsOnlyItsThreeKeys) {
    Build(1);
    PrefStore::SetInt(keys::DifficultUnlockedLevels, 5);
    PrefStore::SetInt(keys::Coins, 900);
    lm->ClearAllStoreData();
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentLevel), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::UnlockedLevels), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::DifficultUnlockedLevels), 5);
}

}  // namespace
}  // namespace st
