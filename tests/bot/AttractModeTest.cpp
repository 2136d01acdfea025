// The menu's attract mode: half a minute without input shows a level driven by the bot; a key
// press brings the menu back with the profile as it was.
#include <gtest/gtest.h>

#include "bot/AttractMode.h"
#include "bot/TrackBot.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

class AttractModeTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AttractMode::playing() = false;
        SceneManager::SetSource([](int i) {
            const char* files[] = {"loader.json", "menu.json", "levels.json"};
            return SceneLoader::LoadFile(Assets::Root() + "/scenes/" + files[i], i);
        });
    }
    void TearDown() override {
        AttractMode::playing() = false;
        TestWorld::TearDown();
    }
};

TEST_F(AttractModeTest, AfterHalfAMinuteIdleTheBotPlaysAndAKeyBringsTheMenuBack) {
    PrefStore::SetInt(keys::Mode, 2);
    PrefStore::SetInt(keys::CurrentLevel, 7);
    rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/menu.json", 1));
    rt->StepSeconds(29);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    rt->StepSeconds(1.5f);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_TRUE(AttractMode::playing());
    // The bot drives the demo level away from its start.
    rt->StepSeconds(8);
    CarManager* cm = CarManager::instance.get();
    ASSERT_TRUE(cm && cm->activePlayerVehicle);
    EXPECT_GT(cm->activePlayerVehicle->currentSpeed, 20);
    TrackBot* bot = TrackBot::instanceDriving();
    ASSERT_TRUE(bot);
    EXPECT_GT(bot->progress, 40);

    InputSystem::Get()->KeyDown(KeyCode::Space);
    rt->Step();
    InputSystem::Get()->KeyUp(KeyCode::Space);
    rt->StepFrames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_FALSE(AttractMode::playing());
    EXPECT_EQ(PrefStore::GetInt(keys::Mode), 2);
    EXPECT_EQ(PrefStore::GetInt(keys::CurrentLevel), 7);
}

}  // namespace
}  // namespace st
