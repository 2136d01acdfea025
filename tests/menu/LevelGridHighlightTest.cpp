// The level screen marks the shown mode's tab and the picked level, and shows kept best times.
#include <gtest/gtest.h>

#include "menu/LevelGridHighlight.h"
#include "platform/app/Engine.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardManager.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"

namespace st {
namespace {

constexpr const char* kPanel = "Canvas/LevelsPanel";

class LevelGrid : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
        DailyRewardManager::givenSessionReward = true;
    }
    void TearDown() override {
        LevelGridHighlight::bestTimeOf = nullptr;
        TestWorld::TearDown();
    }
    void Open() {
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/menu.json", 1));
        rt->Step();
        Tap("Canvas/MainPanel/PlayButton");
        rt->Step();
    }
    void Tap(const std::string& path) {
        GameObject* g = rt->Find(path);
        ASSERT_TRUE(g) << path;
        ASSERT_TRUE(EventSystem::ClickObject(*g)) << path << " cannot be pressed";
        rt->Step();
    }
    float Rim(const std::string& path) { return rt->Find(std::string(kPanel) + "/" + path)->GetComponent<Image>()->borderWidth; }
    // The grid's level buttons drawn with the highlight rim.
    std::vector<int> Marked(const std::string& grid, int count) {
        std::vector<int> out;
        for (int n = 1; n <= count; ++n)
            if (Rim(grid + "/Level" + std::to_string(n)) > 5) out.push_back(n);
        return out;
    }
};

TEST_F(LevelGrid, ThePickedLevelAndTheShownModesTabAreMarked) {
    PrefStore::SetInt(keys::UnlockedLevels, 5);
    PrefStore::SetInt(keys::CurrentLevel, 2);
    Open();
    // The mode's current level is marked when the screen opens.
    EXPECT_EQ(Marked("NormalLevels", 15), std::vector<int>{2});
    EXPECT_GT(Rim("ModeButtons/LevelsMode"), 0.0f);
    EXPECT_EQ(Rim("ModeButtons/RaceMode"), 0.0f);
    Tap(std::string(kPanel) + "/NormalLevels/Level4");
    EXPECT_EQ(Marked("NormalLevels", 15), std::vector<int>{4});
    // A locked level's lock takes the press: the mark stays.
    Tap(std::string(kPanel) + "/NormalLevels/Level9/Lock");
    EXPECT_EQ(Marked("NormalLevels", 15), std::vector<int>{4});
    Tap(std::string(kPanel) + "/ModeButtons/RaceMode");
    EXPECT_GT(Rim("ModeButtons/RaceMode"), 0.0f);
    EXPECT_EQ(Rim("ModeButtons/LevelsMode"), 0.0f);
    EXPECT_EQ(Marked("RaceLevels", 10), std::vector<int>{1});  // the race mode's default level
}

TEST_F(LevelGrid, KeptBestTimesShowOnTheirLevelsOnly) {
    LevelGridHighlight::bestTimeOf = [](int mode, int level) { return mode == 1 && level == 2 ? 83.44f : -1.0f; };
    Open();
    auto best = [&](const std::string& grid, int n) {
        return rt->Find(std::string(kPanel) + "/" + grid + "/Level" + std::to_string(n) + "/BestTime")->GetComponent<Text>()->text;
    };
    EXPECT_EQ(best("NormalLevels", 2), "1:23.4");
    EXPECT_EQ(best("NormalLevels", 1), "");
    EXPECT_EQ(best("RaceLevels", 2), "");
}

}  // namespace
}  // namespace st
