/*
 * Loads the real menu scene on a profile prepared by each test and drives it either through the
 * main manager's methods or by pressing buttons found by path. Results are read back from saved
 * preferences, object visibility, audio sources and the active scene's build index. Preferences
 * that should affect the opening menu must be written before Open, and pointers into the scene
 * must be fetched again after it. The last test checks small timed panel scripts on objects of its
 * own.
 */
#include <gtest/gtest.h>

#include "audio_env/SoundManager.h"
#include "audio_env/changemusic.h"
#include "menu/MainManager.h"
#include "menu/crossondelayscript.h"
#include "menu/panneloffauto.h"
#include "menu/script.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "rewards/DailyRewardManager.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// The real menu scene, with whatever profile the test sets up first.
class Menu : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
        DailyRewardManager::givenSessionReward = true;  // the login reward has its own tests
    }
    // The single step lets the new scene start up before the test looks at it. Each call replaces
    // the scene, so a manager returned earlier must not be used afterwards.
    MainManager* Open() {
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/menu.json", 1));
        rt->Step();
        return MainManager::instance.get();
    }
    // Reads the object's own flag and ignores its parents: a lock can count as active while the
    // levels panel around it is hidden. A path that finds nothing counts as inactive.
    bool Active(const std::string& path) {
        GameObject* g = rt->Find(path);
        return g && g->activeSelf();
    }
    // A pointer's press and release on a button on screen.
    void Tap(const std::string& path) {
        GameObject* g = rt->Find(path);
        ASSERT_TRUE(g) << path;
        // Stricter than Active: the parents must be showing too, so a test has to open the panel
        // before it can press a button inside it.
        ASSERT_TRUE(g->activeInHierarchy()) << path << " is not on screen";
        ASSERT_TRUE(EventSystem::ClickObject(*g)) << path << " cannot be pressed";
    }
    int EffectVoices() { return rt->Find("Audio/Sound/Effects")->GetComponent<AudioSource>()->voices(); }
};

TEST_F(Menu, FirstVisitShowsTheDefaultsAndResetsTheVisitKeys) {
    // Seeded with values other than 0 so that the reset on opening can be seen.
    PrefStore::SetInt(keys::FrontLeftFlag, 1);
    PrefStore::SetInt(keys::LevelsMode, 3);
    PrefStore::SetInt(keys::Check, 1);
    MainManager* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(rt->Find("Canvas/MainPanel/CoinBox/CoinsText")->GetComponent<Text>()->text, "100");
    EXPECT_EQ(m->coins, 100);
    EXPECT_FALSE(PrefStore::Current()->Entries().empty());
    // The -1 default tells a key stored as 0 from one that was never written, which matters for
    // the two keys not seeded above.
    for (auto key : {keys::FrontLeftFlag, keys::LevelsMode, keys::Check, keys::LevelsTallyHub, keys::OnceCollided})
        EXPECT_EQ(PrefStore::GetInt(key, -1), 0) << key;
    EXPECT_FALSE(Active("Canvas/LevelsPanel/NormalLevels/Level1/Lock"));
    EXPECT_TRUE(Active("Canvas/LevelsPanel/NormalLevels/Level2/Lock"));
    EXPECT_FALSE(Active("Canvas/LevelsPanel/DifficultLevels/Level1/Lock"));
    EXPECT_FALSE(Active("Canvas/LevelsPanel/RaceLevels/Level1/Lock"));
    EXPECT_FALSE(rt->Find("Canvas/LevelsPanel/ModeButtons/FreeRide")->GetComponent<Button>()->interactable);
    EXPECT_TRUE(Active("Canvas/MainPanel"));
    EXPECT_FALSE(Active("Canvas/LevelsPanel"));
    EXPECT_TRUE(Log::Contains("Multiplayer0"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Menu, FreeRideOpensOnlyWithEveryModeFarEnough) {
    // Free ride needs at least 15, 10 and 12 in these three columns together. The middle cases
    // each fall one short in a single column, such as 9 in the second, and the last goes one past
    // in all three.
    const struct {
        int ul, dul1, dul;
        bool open;
    } cases[] = {{15, 10, 12, true}, {14, 10, 12, false}, {15, 9, 12, false}, {15, 10, 11, false}, {16, 11, 13, true}};
    for (const auto& c : cases) {
        // Clears what the previous case and its menu visit saved, so each case depends on its own
        // three numbers.
        PrefStore::Current()->Reset();
        PrefStore::SetInt(keys::UnlockedLevels, c.ul);
        PrefStore::SetInt(keys::MultiplayerUnlockedLevels, c.dul1);
        PrefStore::SetInt(keys::DifficultUnlockedLevels, c.dul);
        Open();
        EXPECT_EQ(rt->Find("Canvas/LevelsPanel/ModeButtons/FreeRide")->GetComponent<Button>()->interactable, c.open)
            << c.ul << " " << c.dul1 << " " << c.dul;
        // One past the last level (all cleared): every lock open, nothing read past the list.
        if (c.ul == 16) {
            EXPECT_FALSE(Active("Canvas/LevelsPanel/NormalLevels/Level15/Lock"));
        }
    }
}

TEST_F(Menu, OpenLevelWritesTheChoiceAndLoadGameplayFillsTheBarThenLoads) {
    MainManager* m = Open();
    m->OpenLevel(3);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentLevel), 3);
    EXPECT_EQ(PrefStore::GetInt(keys::Mode), 1);
    EXPECT_EQ(EffectVoices(), 1);  // the level-open sound
    m->LoadGameplay();
    // Belongs to the menu scene, so it is read only before the gameplay scene replaces that scene.
    Image* bar = rt->Find("Canvas/LoadingPanel/LoadingBar")->GetComponent<Image>();
    EXPECT_TRUE(Active("Canvas/LoadingPanel"));
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    rt->StepSeconds(0.5f);
    EXPECT_GT(bar->fillAmount(), 0.1f);
    EXPECT_LT(bar->fillAmount(), 0.7f);
    // Half a second in, the bar is partly filled and the menu (index 1) is still active. The load
    // to index 2 must have happened by 1.1 seconds in total.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    rt->StepSeconds(0.6f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(Menu, EachModeLoadsItsScene) {
    // Saved mode and build index are not the same number: modes 1 and 2 share scene 2, while modes
    // 3 and 4 load scenes 4 and 3.
    const struct {
        int mode, scene;
    } cases[] = {{1, 2}, {2, 2}, {3, 4}, {4, 3}};
    for (const auto& c : cases) {
        MainManager* m = Open();
        // Written after the menu has opened, so LoadGameplay has to go by the mode saved at the
        // time of the call.
        PrefStore::SetInt(keys::Mode, c.mode);
        m->LoadGameplay();
        rt->StepSeconds(1.2f);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.scene) << "mode " << c.mode;
    }
}

// DRIVE! before any level was picked (a fresh profile, or a mode value that is none) plays
// level 1 of the grid on show, never a loading panel that does not end.
TEST_F(Menu, DriveWithNoLevelChosenPlaysLevelOneOfTheShownMode) {
    const struct {
        const char* tab;  // the mode button pressed first, or none
        int savedMode;    // "Mode" before DRIVE! (0: none saved)
        int mode, scene;
        std::string_view levelKey;
    } cases[] = {{nullptr, 0, 1, 2, keys::CurrentLevel},
                 {nullptr, 9, 1, 2, keys::CurrentLevel},
                 {"DifficultMode", 0, 2, 2, keys::DifficultCurrentLevel},
                 {"RaceMode", 0, 3, 4, keys::MultiplayerCurrentLevel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab ? c.tab : "no tab");
        PrefStore::Current()->Reset();
        if (c.savedMode) PrefStore::SetInt(keys::Mode, c.savedMode);
        Open();
        Tap("Canvas/MainPanel/PlayButton");
        if (c.tab) Tap(std::string("Canvas/LevelsPanel/ModeButtons/") + c.tab);
        // The warning stands in the way only in some cases, and has to be dismissed before the
        // load button is pressed. It shows once per profile, and the Reset above lets it show
        // again.
        if (Active("Canvas/DifficultyWarningPanel")) Tap("Canvas/DifficultyWarningPanel/OkButton");
        Tap("Canvas/LevelsPanel/LoadButton");
        rt->StepSeconds(1.2f);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.scene);
        EXPECT_EQ(PrefStore::GetInt(keys::Mode), c.mode);
        EXPECT_EQ(PrefStore::GetInt(c.levelKey), 1);
    }
}

// Music off and on again in the settings: the menu's music plays again, from its start.
TEST_F(Menu, MusicOffThenOnPlaysTheMenuMusicAgain) {
    Open();
    AudioSource* jukebox = rt->Find("Audio/Music/Jukebox")->GetComponent<AudioSource>();
    ASSERT_TRUE(jukebox->isPlaying());
    Tap("Canvas/MainPanel/SettingsButton");
    // Each switch is named for the state it shows, not the one it leads to: pressing the "on"
    // switch turns music off and leaves the "off" switch to press next.
    Tap("Canvas/SettingsPanel/MusicOnSwitch");
    EXPECT_FALSE(jukebox->isPlaying());
    EXPECT_EQ(PrefStore::GetInt(keys::Music), 0);
    rt->StepSeconds(0.5f);
    Tap("Canvas/SettingsPanel/MusicOffSwitch");
    EXPECT_TRUE(jukebox->isPlaying());
    EXPECT_EQ(PrefStore::GetInt(keys::Music), 1);
    // Saved off, the next visit starts silent and the switch brings it in.
    Tap("Canvas/SettingsPanel/MusicOnSwitch");
    Open();
    // The old source went away with the replaced scene, so it is looked up again.
    jukebox = rt->Find("Audio/Music/Jukebox")->GetComponent<AudioSource>();
    EXPECT_FALSE(jukebox->isPlaying());
    Tap("Canvas/MainPanel/SettingsButton");
    Tap("Canvas/SettingsPanel/MusicOffSwitch");
    EXPECT_TRUE(jukebox->isPlaying());
}

TEST_F(Menu, WithoutTheAdManagerPanelsStillWorkButLogAndSoundNothing) {
    MainManager* m = Open();
    m->ShowLevelsPanel(true);
    m->ShowQuitPanel(true);
    m->ShowSettingsPanel(true);
    EXPECT_TRUE(Active("Canvas/QuitPanel"));
    EXPECT_TRUE(Active("Canvas/SettingsPanel"));
    EXPECT_EQ(EffectVoices(), 1);  // only the levels panel's sound: quit and settings stay silent
    m->ShowQuitPanel(false);
    EXPECT_FALSE(Active("Canvas/QuitPanel"));
    // Opening the menu stores 0 here, so the 1 comes from the panel calls, and is saved even
    // though no event is logged.
    EXPECT_EQ(PrefStore::GetInt(keys::LevelsTallyHub), 1);
    EXPECT_FALSE(Log::Contains("user_at_"));
}

TEST_F(Menu, TheDifficultyWarningShowsOnceEver) {
    MainManager* m = Open();
    m->ShowDifficultyWarningPanel(true);
    EXPECT_TRUE(Active("Canvas/DifficultyWarningPanel"));
    m->ShowDifficultyWarningPanel(false);
    // The second request is refused because the first one left its mark in the profile, which
    // outlives the panel being hidden.
    m->ShowDifficultyWarningPanel(true);
    EXPECT_FALSE(Active("Canvas/DifficultyWarningPanel"));
    EXPECT_EQ(PrefStore::GetInt(keys::HasShownWarning), 1);
}

TEST_F(Menu, CoinsCreditFromTheMenuDefaultAndSaturate) {
    MainManager* m = Open();
    m->GiveCoins(50);
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 150);
    EXPECT_EQ(rt->Find("Canvas/MainPanel/CoinBox/CoinsText")->GetComponent<Text>()->text, "150");
    // 150 plus this amount would overflow an int, so the total must stop at the largest int
    // instead of wrapping to a negative balance.
    m->GiveCoins(2147483647);
    EXPECT_EQ(PrefStore::GetInt(keys::Coins), 2147483647);
    m->SelectCar(4);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentCar), 4);
}

TEST_F(Menu, JukeboxStepsThroughItsTracksAndWrapsToWhite) {
    Open();
    auto* jb = rt->Find("Canvas/MainPanel/JukeboxButton")->GetComponent<changemusic>();
    ASSERT_NE(jb, nullptr);
    // Puts the jukebox on its last track, so one press wraps to 0 and the next moves on to 1.
    // Track, clip and button colour have to change together.
    jb->musicIndex = 7;
    jb->ChangeMusic();
    EXPECT_EQ(jb->musicIndex, 0);
    const Color c = jb->MusicImage->color;
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
    jb->ChangeMusic();
    EXPECT_EQ(jb->musicIndex, 1);
    EXPECT_EQ(jb->MusicImage->color.r, 0.0f);  // green
    EXPECT_TRUE(jb->_audioSource->isPlaying());
    EXPECT_EQ(jb->_audioSource->clip, jb->AllMusicCLips[1]);
}

TEST_F(Menu, TimedPanelHelpersActOnceShown) {
    GameObject* a = Make("auto");
    // Inactive before the component is added, so its timer cannot start yet. The object named
    // "ten" stays active and its time runs from the first step.
    a->SetActive(false);
    a->AddComponent<panneloffauto>();
    GameObject* b = Make("ten");
    b->AddComponent<script>();
    GameObject* cross = Make("cross");
    cross->SetActive(false);
    auto* c = Make("withcross")->AddComponent<crossondelayscript>();
    c->crossicon = cross;
    rt->StepSeconds(5);
    EXPECT_TRUE(cross->activeSelf());
    a->SetActive(true);  // its timer starts when it first shows
    rt->StepSeconds(3.9f);
    EXPECT_TRUE(a->activeSelf());
    // 4.1 seconds after it was shown, where 3.9 was still too early: the panel hides itself at
    // about 4 seconds.
    rt->StepSeconds(0.2f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Total time goes from 9.1 to 10.1 seconds, so the second panel's limit of about 10 falls
    // inside this step.
    rt->StepSeconds(1.0f);
    EXPECT_FALSE(b->activeSelf());
}

}  // namespace
}  // namespace st
