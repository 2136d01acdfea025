/*
 * Opens the real menu scene with an ad manager and analytics running, calls the main manager's
 * methods directly and counts the analytics events they leave. Setup boots the services and
 * completes the dependency check before a test opens the menu, so the entry event can be logged.
 * Events add up over a whole test, across scene loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "menu/MainManager.h"
#include "platform/app/Engine.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "services/AdsWorld.h"
#include "shell/PrefKeys.h"

namespace st {
namespace {

// The real menu with an ad manager that survives from the loader, analytics ready.
class MenuWithAds : public test::AdsWorld {
protected:
    void SetUp() override {
        AdsWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
        Boot();
        // Completes the check from another thread; the join makes sure that call has returned
        // before a test opens the menu.
        std::thread([&] { analytics->CompleteCheck(DependencyStatus::Available); }).join();
    }
    MainManager* Open() {
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/menu.json", 1));
        rt->Step();
        return MainManager::instance.get();
    }
    // Matches whole names, so a count for car 2 does not include car 20.
    long Count(const std::string& name) {
        auto e = analytics->events();
        return std::count(e.begin(), e.end(), name);
    }
};

TEST_F(MenuWithAds, EntersWithItsEventAndTheLevelsPanelLogsOncePerVisit) {
    MainManager* m = Open();
    ASSERT_TRUE(AdsManager::Instance);
    EXPECT_EQ(Count("user_at_main_menu"), 1);
    m->ShowLevelsPanel(true);
    m->ShowLevelsPanel(false);
    m->ShowLevelsPanel(true);
    EXPECT_EQ(Count("user_at_levels_panel"), 1);
    // Opening replaces the scene, so the manager pointer has to be fetched again. The count then
    // goes from 1 to 2 because the earlier event is still in the list.
    m = Open();  // back from a gameplay scene: a new visit
    m->ShowLevelsPanel(true);
    EXPECT_EQ(Count("user_at_levels_panel"), 2);
}

TEST_F(MenuWithAds, QuitPanelLogsOnShowingAndOnHiding) {
    MainManager* m = Open();
    m->ShowQuitPanel(true);
    m->ShowQuitPanel(false);
    EXPECT_EQ(Count("user_at_quit_panel"), 2);
    m->ShowSettingsPanel(true);
    m->ShowSettingsPanel(false);
    EXPECT_EQ(Count("user_at_settings_panel"), 2);
}

TEST_F(MenuWithAds, LevelChoicesLogTheirModeAndLevelButFreeStuntHasNoNumber) {
    MainManager* m = Open();
    m->OpenLevel(3);
    m->OpenDifficultLevel(4);
    m->OpenMultiplayerLevel(5);
    m->OpenFreeStuntModeLevel(6);
    m->SelectCar(2);
    for (const char* e : {"user_1mode_click_level_3", "user_2mode_click_level_4", "user_4mode_click_level_5",
                          "user_3mode_click_level", "user_select_car_2"})
        EXPECT_EQ(Count(e), 1) << e;
    // The level number 6 is kept in the profile although the event name leaves it out. Free stunt
    // is saved as mode 4 while its event says 3mode, so the two numberings must not be mixed.
    EXPECT_EQ(PrefStore::GetInt(keys::FreeStuntMode), 6);
    EXPECT_EQ(PrefStore::GetInt(keys::Mode), 4);
}

}  // namespace
}  // namespace st
