// The level screen marks the shown mode's tab and the picked level, and shows each cleared
// level's best time from the best runs kept beside the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bot/TrackBot.h"
#include "level/GhostCar.h"
#include "level/LevelManager.h"
#include "menu/LevelGridHighlight.h"
#include "platform/app/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardManager.h"
#include "shell/PrefKeys.h"
#include "support/RunBinary.h"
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
        GhostCar::Reset();
    }
    void TearDown() override {
        TrackBot::forced() = false;
        Time::SetTimeScale(1);
        GhostCar::Reset();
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

// A best run as the ghost file keeps it: only its time matters to the level screen.
GhostRun RunOf(float seconds) {
    GhostRun r;
    r.time = seconds;
    r.samples.resize(3);
    return r;
}

class LevelGridBestTimes : public LevelGrid {
protected:
    test::TempDir dir{"levelgrid"};
    std::string profile = dir / "profile.sqlite";
    std::string ghosts = dir / "profile.sqlite-ghosts.json";
    void SetUp() override {
        LevelGrid::SetUp();
        PrefStore::Current()->Open(profile);
    }
    std::string Best(const std::string& grid, int n) {
        const std::string path = std::string(kPanel) + "/" + grid + "/Level" + std::to_string(n) + "/BestTime";
        GameObject* g = rt->Find(path);
        return g ? g->GetComponent<Text>()->text : "no " + path;
    }
};

TEST_F(LevelGridBestTimes, EachModesClearedLevelsShowTheirKeptTime) {
    std::string problem;
    ASSERT_TRUE(GhostFile::Write(ghosts,
                                 {{"CurrentLevel/2", RunOf(83.44f)},
                                  {"CurrentLevel/15", RunOf(9.96f)},  // rounds up to the next second
                                  {"DifficultCurrentLevel/3", RunOf(61.26f)},
                                  {"MultiplayerCurrentLevel/1", RunOf(605.0f)},
                                  {"MultiplayerCurrentLevel/99", RunOf(10.0f)}},  // no such button: ignored
                                 false, problem))
        << problem;
    Open();
    EXPECT_EQ(Best("NormalLevels", 2), "1:23.4");
    EXPECT_EQ(Best("NormalLevels", 15), "0:10.0");
    EXPECT_EQ(Best("DifficultLevels", 3), "1:01.3");
    EXPECT_EQ(Best("RaceLevels", 1), "10:05.0");
    // The same number in another mode, and levels never cleared, stay blank.
    EXPECT_EQ(Best("NormalLevels", 1), "");
    EXPECT_EQ(Best("NormalLevels", 3), "");
    EXPECT_EQ(Best("DifficultLevels", 2), "");
    EXPECT_EQ(Best("RaceLevels", 2), "");
}

TEST_F(LevelGridBestTimes, ABrokenGhostFileShowsNoTimesSaysSoOnceAndIsLeftAlone) {
    const std::string broken = R"({"version": 1, "levels": {"CurrentLevel/2": {"time": "soon"}}})";
    std::ofstream(ghosts) << broken;
    Open();
    EXPECT_EQ(Best("NormalLevels", 2), "");
    Tap(std::string(kPanel) + "/BackButton");
    Tap("Canvas/MainPanel/PlayButton");  // the screen opened again reads the file again
    EXPECT_EQ(Best("NormalLevels", 2), "");
    const auto lines = Log::Lines();
    const auto said = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(ghosts + ": /levels/CurrentLevel/2") != std::string::npos;
    });
    EXPECT_EQ(said, 1) << "the broken ghost file should be reported once, naming the file and the entry";
    std::ifstream in(ghosts);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken) << "the level screen changed the ghost file";
    EXPECT_FALSE(std::filesystem::exists(ghosts + ".broken"));
}

// The whole way: the bot clears level 1, the clear keeps the run, and back on the menu the level
// screen shows that run's time on level 1's button.
TEST_F(LevelGridBestTimes, ALevelClearedByTheBotShowsItsTimeOnTheMenu) {
    PrefStore::SetInt("Check", 1);  // the checkpoint tutorial has been seen
    PrefStore::SetInt(keys::Mode, 1);
    PrefStore::SetInt(keys::CurrentLevel, 1);
    TrackBot::forced() = true;
    Physics::SetGravity(Vec3(0, -9.81f, 0));
    rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
    bool cleared = false;
    for (int f = 0; f < 60 * 240 && !cleared; ++f) {
        rt->Step();
        const LevelManager* lm = LevelManager::instance.get();
        cleared = lm && lm->levelCleared;
    }
    ASSERT_TRUE(cleared) << "the bot did not clear level 1";
    rt->StepFrames(2);
    TrackBot::forced() = false;
    Time::SetTimeScale(1);

    std::string problem;
    const GhostFile::Runs runs = GhostFile::Read(ghosts, problem);
    ASSERT_EQ(problem, "");
    ASSERT_EQ(runs.count("CurrentLevel/1"), 1u);
    const int tenths = static_cast<int>(std::lround(runs.at("CurrentLevel/1").time * 10));
    char expected[32];
    std::snprintf(expected, sizeof expected, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);

    Open();
    EXPECT_EQ(Best("NormalLevels", 1), expected);
    EXPECT_EQ(Best("NormalLevels", 2), "");
}

}  // namespace
}  // namespace st
