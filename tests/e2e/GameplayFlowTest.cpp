#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleController.h"
#include "support/CaseName.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {
namespace fs = std::filesystem;
using test::RunGame;
using test::TempDir;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The warning and error lines of a log file written with --log (or Log::OpenFile).
std::vector<std::string> Problems(const std::string& logPath) {
    std::vector<std::string> out;
    std::istringstream in(ReadText(logPath));
    for (std::string line; std::getline(in, line);)
        if (line.find(" error ") != std::string::npos || line.find(" warning ") != std::string::npos)
            out.push_back(line);
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

// From the menu, as a player: open the levels grid, pick level 2, drive; then hold the gas.
TEST(GameplayFlow, LevelTwoFromTheMenuDrivesAwayWithTheFarClipOfItsLevel) {
    TempDir dir("gameplayflow");
    std::ofstream(dir / "s.script") << "0 set UnlockedLevels 3\n"
                                       "0.1 click Canvas/DailyRewardPanel/ClaimButton\n"  // closed by 1 s
                                       "1.5 click Canvas/MainPanel/PlayButton\n"
                                       "2.5 click Canvas/LevelsPanel/NormalLevels/Level2\n"
                                       "3.5 click Canvas/LevelsPanel/LoadButton\n"
                                       "7 input gas 1\n"
                                       "12.2 dump "
                                    << (dir / "drive.json") << "\n12.5 quit\n";
    auto r = RunGame({"--headless", "--offline", "--script", dir / "s.script", "--profile", dir / "p.sqlite",
                      "--log", dir / "game.log"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = test::ReadJson(dir / "drive.json");
    ASSERT_TRUE(d.is_object()) << r.err;
    EXPECT_EQ(d["scene"], 2);
    const auto& objs = d["objects"];
    EXPECT_TRUE(objs["Level/LevelRoots/Level2"]["active"]);
    EXPECT_FALSE(objs["Level/LevelRoots/Level1"]["active"]);
    EXPECT_FALSE(objs["Level/LevelRoots/Level3"]["active"]);
    EXPECT_TRUE(objs["Cars/Rookie"]["active"]);  // car 1, the profile's default
    EXPECT_GT(objs["Cars/Rookie"]["components"]["VehicleController"]["currentSpeed"].get<double>(), 50.0);
    EXPECT_EQ(objs["DrivingCamera"]["components"]["Camera"]["farClipPlane"].get<double>(), 400.0);
    EXPECT_TRUE(objs["Canvas/GamePlayPanel"]["active"]);
    EXPECT_FALSE(objs["Canvas/LoadingPanel"]["active"]);
}

// Every gameplay scene loads and starts with nothing logged as a warning or an error.
TEST(GameplayFlow, EveryGameplaySceneStartsCleanly) {
    for (int scene : {2, 3, 4}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        TempDir dir("gameplayscene");
        auto r = RunGame({"--headless", "--offline", "--scene", std::to_string(scene), "--seconds", "3", "--profile",
                          dir / "p.sqlite", "--log", dir / "game.log", "--dump", dir / "end.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Problems(dir / "game.log"), std::vector<std::string>{}) << Join(Problems(dir / "game.log"));
        auto d = test::ReadJson(dir / "end.json");
        EXPECT_EQ(d["scene"], scene);
        EXPECT_TRUE(d["objects"]["Cars/Rookie"]["active"]);
    }
}

struct LevelCase {
    const char* file;
    int buildIndex;
    int mode;                // GameMode under "Mode"
    const char* levelKey;    // the profile key that picks the level
    int level;
    const char* root;        // the level root that must be shown
    std::vector<const char*> hidden;
    float farClip = 1000;  // the driving camera's; level 2 of a mode narrows it
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.file << " " << c.root; }

class GameplayLevels : public test::TestWorld, public ::testing::WithParamInterface<LevelCase> {};

// Each level of each mode sets up: its root alone is shown, the car stands on its road, and
// nothing is logged as a warning or an error.
TEST_P(GameplayLevels, SetsUpItsLevel) {
    const LevelCase& c = GetParam();
    TempDir dir("levelsetup");
    ASSERT_TRUE(Log::OpenFile(dir / "setup.log"));
    PrefStore::SetInt("Mode", c.mode);
    PrefStore::SetInt(c.levelKey, c.level);
    rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + c.file, c.buildIndex));
    rt->StepFrames(150);  // play starts 2 s in
    Log::Shutdown();

    EXPECT_EQ(Problems(dir / "setup.log"), std::vector<std::string>{}) << Join(Problems(dir / "setup.log"));
    GameObject* root = rt->Find(c.root);
    ASSERT_TRUE(root) << c.root;
    EXPECT_TRUE(root->activeInHierarchy());
    for (const char* h : c.hidden) {
        GameObject* other = rt->Find(h);
        ASSERT_TRUE(other) << h;
        EXPECT_FALSE(other->activeInHierarchy()) << h;
    }
    CarManager* cm = CarManager::instance.get();
    ASSERT_TRUE(cm);
    VehicleController* car = cm->activePlayerVehicle.get();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->groundedWheels, 4);  // settled on the level's road, not falling through it
    ASSERT_TRUE(LevelManager::instance);
    EXPECT_TRUE(LevelManager::instance->isGameStarted);
    GameObject* cam = rt->Find("DrivingCamera");
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->GetComponent<Camera>()->farClipPlane, c.farClip);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevel, GameplayLevels,
    ::testing::Values(
        LevelCase{"levels.json", 2, 1, "CurrentLevel", 1, "Level/LevelRoots/Level1",
                  {"Level/LevelRoots/Level2", "Level/LevelRoots/Level3", "Level/LevelRoots/Difficult1"}},
        LevelCase{"levels.json", 2, 1, "CurrentLevel", 2, "Level/LevelRoots/Level2",
                  {"Level/LevelRoots/Level1", "Level/LevelRoots/Level3"}, 400},
        LevelCase{"levels.json", 2, 1, "CurrentLevel", 3, "Level/LevelRoots/Level3",
                  {"Level/LevelRoots/Level1", "Level/LevelRoots/Level2"}},
        LevelCase{"levels.json", 2, 2, "DifficultCurrentLevel", 1, "Level/LevelRoots/Difficult1",
                  {"Level/LevelRoots/Difficult2", "Level/LevelRoots/Level1"}},
        LevelCase{"levels.json", 2, 2, "DifficultCurrentLevel", 2, "Level/LevelRoots/Difficult2",
                  {"Level/LevelRoots/Difficult1", "Level/LevelRoots/Difficult3"}, 400},
        LevelCase{"levels.json", 2, 2, "DifficultCurrentLevel", 3, "Level/LevelRoots/Difficult3",
                  {"Level/LevelRoots/Difficult2", "Level/LevelRoots/Level3"}},
        LevelCase{"freestunt.json", 3, 4, "CurrentLevel", 1, "Level/LevelRoots/FreeStunt1", {}},
        LevelCase{"race.json", 4, 3, "MultiplayerCurrentLevel", 1, "Level/LevelRoots/Race1", {}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) {
        const std::string root = info.param.root;
        return test::CaseName(fs::path(info.param.file).stem().string() + " " + root.substr(root.rfind('/') + 1));
    });

struct DriveCase {
    int mode;
    const char* levelKey;
    int level;
};
void PrintTo(const DriveCase& c, std::ostream* os) { *os << "mode " << c.mode << " level " << c.level; }

class GasOnlyLevels : public test::TestWorld, public ::testing::WithParamInterface<DriveCase> {};

// The straight levels (the ramp and the gap among them) are driven to their finish holding
// the gas alone: the car neither stalls on a ramp nor falls short of a landing.
TEST_P(GasOnlyLevels, ReachTheFinishOnTheGasAlone) {
    const DriveCase& c = GetParam();
    // The checkpoint tutorial would stop the clock until the player closes it; this run is
    // about the road, so it counts as already seen.
    PrefStore::SetInt("Check", 1);
    PrefStore::SetInt("Mode", c.mode);
    PrefStore::SetInt(c.levelKey, c.level);
    rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
    rt->StepFrames(2);
    DrivingButtons* buttons = DrivingButtons::instance();
    ASSERT_TRUE(buttons);
    // The gas held like a key: the hold outlasts the controls going off and on again.
    AutomationHooks::SetScriptedInput("gas", 1);
    LevelManager* lm = LevelManager::instance.get();
    CarManager* cm = CarManager::instance.get();
    ASSERT_TRUE(lm && cm && cm->activePlayerVehicle);
    // Intros and the countdown hold the car first (a long one runs half a minute); the drive is
    // timed from when the car gets going.
    const Vec3 start = cm->activePlayerVehicle->transform().position();
    auto rolled = [&] { return glm::length(cm->activePlayerVehicle->transform().position() - start); };
    int waited = 0;
    for (; waited < 90 * 60 && rolled() < 2; ++waited) rt->StepFrames(1);
    ASSERT_GE(rolled(), 2) << "the car never got going";
    int frames = 0;
    constexpr int kFrames = 40 * 60;
    for (; frames < kFrames && !lm->levelCleared && lm->failedCount == 0; ++frames) rt->StepFrames(1);
    EXPECT_TRUE(lm->levelCleared) << "after " << frames / 60.0 << " s, failures " << lm->failedCount;
    std::printf("[ drive    ] mode %d level %d: held %.2f s, then the finish after %.2f s of driving\n", c.mode,
                c.level, waited / 60.0, frames / 60.0);
}

INSTANTIATE_TEST_SUITE_P(Straights, GasOnlyLevels,
                         ::testing::Values(DriveCase{1, "CurrentLevel", 1}, DriveCase{1, "CurrentLevel", 2},
                                           DriveCase{1, "CurrentLevel", 3}, DriveCase{2, "DifficultCurrentLevel", 2},
                                           DriveCase{2, "DifficultCurrentLevel", 3}),
                         [](const ::testing::TestParamInfo<DriveCase>& info) {
                             return test::CaseName(std::string(info.param.levelKey) + std::to_string(info.param.level));
                         });

// The committed scene files are what the generator writes (skipped where python3 is missing).
TEST(GameplayFlow, SceneFilesMatchTheirGenerator) {
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    TempDir dir("scenegen");
    const std::string src = fs::path(STUNT_SOURCE_ASSETS).parent_path().string();
    const std::string cmd = "python3 '" + src + "/tools/scenegen/gameplay.py' '" + dir.path.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::string> files = {"levels.json", "freestunt.json", "race.json"};
    // The content all of them hold alike, written once and included.
    for (const auto& e : fs::directory_iterator(dir.path / "shared")) files.push_back("shared/" + e.path().filename().string());
    for (const auto& e : fs::directory_iterator(std::string(STUNT_SOURCE_ASSETS) + "/scenes/shared"))
        EXPECT_TRUE(fs::exists(dir.path / "shared" / e.path().filename())) << "shared/" << e.path().filename().string()
                                                                           << " is no longer written by the generator";
    for (const std::string& f : files)
        EXPECT_TRUE(ReadText(dir / f) == ReadText(std::string(STUNT_SOURCE_ASSETS) + "/scenes/" + f))
            << f << " differs from the generator's output: run python3 tools/scenegen/gameplay.py";
}

}  // namespace
}  // namespace st
