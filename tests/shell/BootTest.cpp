/*
 * Starts the game's scenes from their real files and checks where control ends up: the offline and
 * online ways from scene 0 to scene 1, the preference keys the mode buttons write, the level grids
 * chosen from such a key, and the loading of all six scenes. The tests that boot scene 0 override
 * reachability before StartIn, then move the runtime on by frames or seconds.
 */
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "shell/GameLoader.h"
#include "shell/PrefKeys.h"
#include "shell/modessaving.h"
#include "shell/valuesetted.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Boots from the game's real scene files.
class Boot : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        // A fatal failure here makes gtest skip the test body, so no test runs without a build
        // list.
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
    }
    // The index picks the file and is also handed on as the build index, so it must lie from 0 to
    // 5.
    void StartIn(int index) {
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + files[index], index));
    }
    // The order matters: the position is the build index the tests compare, so 0 is the loader and
    // 1 the menu.
    const char* files[6] = {"loader.json", "menu.json", "levels.json", "freestunt.json", "race.json", "splinerace.json"};
};

TEST_F(Boot, OfflineLoadsTheMenuInTheFirstFrame) {
    Device::OverrideReachability(false);
    StartIn(0);
    rt->Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
}

TEST_F(Boot, OnlineWaitsTwentySecondsForTheAds) {
    Device::OverrideReachability(true);
    StartIn(0);
    rt->StepSeconds(19.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    ASSERT_TRUE(GameLoader::Instance);
    EXPECT_TRUE(GameLoader::Instance->IsInvoking("LoadGame"));
    // 19.9 + 0.2 = 20.1 s, so the two steps close in on the 20 s limit from both sides.
    rt->StepSeconds(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_FALSE(GameLoader::Instance);  // gone with its scene
}

TEST_F(Boot, AnEarlyLoadGameCancelsTheTimeoutSoTheMenuLoadsOnce) {
    Device::OverrideReachability(true);
    StartIn(0);
    rt->StepSeconds(3);
    GameLoader::Instance->LoadGame();
    EXPECT_FALSE(GameLoader::Instance->IsInvoking("LoadGame"));
    rt->Step();
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    Make("marker");  // a reload of the menu would drop it
    // 3 + 25 = 28 s runs past the 20 s mark, where a timeout still pending would fire.
    rt->StepSeconds(25);
    EXPECT_NE(rt->Find("marker"), nullptr);
    EXPECT_EQ(Log::Count("GameLoader: LoadGame"), 1u);
}

TEST_F(Boot, ModeButtonsWriteTheModeKeys) {
    auto* v = Make("buttons")->AddComponent<valuesetted>();
    struct Case {
        void (valuesetted::*press)();
        int levelsmode;
        int freeMode;
        const char* line;
    } cases[] = {
        {&valuesetted::FreeModeLevelson, 2, 1, "free stunt mode set"},
        {&valuesetted::MultiplayerModeLevelson, 3, 1, "multiplayer mode set"},  // FreeMode left as it was
        {&valuesetted::normalLevelson, 0, 0, "levels mode set"},
        {&valuesetted::MultiplayerModeLevelson, 3, 0, "multiplayer mode set"},
        {&valuesetted::difficultLevelson, 1, 0, "difficult mode set"},
    };
    for (const Case& c : cases) {
        Log::ClearMemory();
        (v->*c.press)();
        EXPECT_EQ(PrefStore::GetInt(keys::LevelsMode), c.levelsmode) << c.line;
        // 7 is no expected value, so a key that was never written fails too.
        EXPECT_EQ(PrefStore::GetInt(keys::FreeMode, 7), c.freeMode) << c.line;
        EXPECT_TRUE(Log::Contains(c.line));
    }
}

TEST_F(Boot, TheLevelGridFollowsTheModeAtFirstStartOnly) {
    const struct {
        int levelsmode;  // -1: key absent
        bool normal, difficult;
    } cases[] = {{-1, true, false}, {0, true, false}, {1, false, true}, {2, true, true}, {3, true, true}};
    for (const auto& c : cases) {
        rt->NewScene("menu");
        PrefStore::Current()->Reset();
        if (c.levelsmode >= 0) PrefStore::SetInt(keys::LevelsMode, c.levelsmode);
        GameObject* normal = Make("normal");
        GameObject* difficult = Make("difficult");
        auto* m = Make("grids")->AddComponent<modessaving>();
        m->normalmodelevels = normal;
        m->difficultmodelevels = difficult;
        rt->Step();
        EXPECT_EQ(normal->activeSelf(), c.normal) << c.levelsmode;
        EXPECT_EQ(difficult->activeSelf(), c.difficult) << c.levelsmode;
        // Writes 0 after a row with 1, and 1 after the others. Either would flip the normal grid
        // if it were read again, so checking that grid alone is enough below.
        PrefStore::SetInt(keys::LevelsMode, 1 - (c.levelsmode == 1));
        rt->StepFrames(2);  // later changes do nothing: it acts once, when it starts
        EXPECT_EQ(normal->activeSelf(), c.normal);
    }
}

TEST_F(Boot, EveryBuildSceneLoadsCleanly) {
    for (int i = 0; i < 6; ++i) {
        EXPECT_NO_THROW(StartIn(i)) << files[i];
        rt->StepFrames(2);
    }
}

}  // namespace
}  // namespace st
