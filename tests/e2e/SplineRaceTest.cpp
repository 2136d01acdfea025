// The swipe-steered spline race as a player meets it: the scene file, the menu's button, and a
// headless run that holds a touch, swipes, and finishes level 1 among the AI cars.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/Assets.h"
#include "support/RunBinary.h"

namespace st {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using test::RunGame;
using test::TempDir;

std::string ReadText(const std::string& path) {
    std::string s;
    Assets::ReadText(path, s);
    return s;
}

TEST(SplineRace, SceneFileMatchesItsGenerator) {
    // Probing for the interpreter first turns a machine without python3 into a skipped test; the
    // ASSERT_EQ on the generator's own status below still fails the test when the script itself
    // breaks.
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    TempDir dir("splinegen");
    const std::string src = fs::path(STUNT_SOURCE_ASSETS).parent_path().string();
    const std::string cmd = "python3 '" + src + "/tools/scenegen/splinerace.py' '" + dir.path.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print both whole scene
    // files on a mismatch; the message below names the command to run instead.
    EXPECT_TRUE(ReadText(dir / "splinerace.json") == ReadText(std::string(STUNT_SOURCE_ASSETS) + "/scenes/splinerace.json"))
        << "splinerace.json differs from the generator's output: run python3 tools/scenegen/splinerace.py";
}

// One complete game run, done in the constructor: write the script, run the binary, parse the
// dumps. dir is declared first, so it exists before the files are written and is removed after the
// other members are gone.
struct RaceRun {
    TempDir dir{"splinerace"};
    json mid, end;
    test::RunResult result;
    explicit RaceRun(const std::string& script, const std::vector<std::string>& extra = {}) {
        // The 6 s dump is appended after the caller's lines, so a script may already hold "60
        // quit" above it: the times decide, not the line order. The temporary stream closes at the
        // end of this statement, which puts the script on disk before RunGame starts.
        std::ofstream(dir / "s.script") << script << "6 dump " << (dir / "mid.json") << "\n";
        std::vector<std::string> args{"--headless", "--offline", "--seed", "5", "--script", dir / "s.script",
                                      "--profile", dir / "p.sqlite", "--dump", dir / "end.json", "--log", dir / "log.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        result = RunGame(args);
        mid = test::ReadJson(dir / "mid.json");
        end = test::ReadJson(dir / "end.json");
    }
};

// The finger goes down at 1 s and is never lifted, so the throttle stays held through the swipes.
// Each swipe is a pair of moves 0.05 s apart: x goes 640 to 720 around 7 s, back to 650 around 9
// s, then to 600 at 12 s.
constexpr const char* kSwipeRace =
    "0.5 click Canvas/StartPanel/StartButton\n"
    "1 touch down 640 300\n"
    "7 touch move 690 300\n"
    "7.05 touch move 720 300\n"
    "7.4 screenshot -\n"
    "9 touch move 690 300\n"
    "9.05 touch move 650 300\n"
    "12 touch move 600 310\n"
    "12.05 touch move 600 300\n";

TEST(SplineRace, HoldingATouchAndSwipingFinishesLevelOneAmongTheAiCars) {
    std::string script = kSwipeRace;
    // 17 is the length of the screenshot line with its newline. The text must match kSwipeRace
    // exactly, since replace throws when find returns npos.
    script.replace(script.find("7.4 screenshot -\n"), 17, "");
    RaceRun run(script + "60 quit\n", {"--scene", "5"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.mid.is_object() && run.end.is_object());
    const json& mid = run.mid["objects"];
    EXPECT_EQ(mid["Canvas/Levelnum"]["components"]["Text"]["text"], "Level Number 1");
    EXPECT_TRUE(mid["Levels/Level1"]["active"]);
    EXPECT_FALSE(mid["Levels/Level2"]["active"]);
    EXPECT_FALSE(mid["Canvas/StartPanel"]["active"]) << "the start control hid its panel";
    const json& car = mid["Car"]["components"];
    EXPECT_TRUE(car["CarUserControl"]["enabled"].get<bool>());
    // The dump at 6 s falls before the first swipe at 7 s, so the touch has been held still for
    // five seconds here.
    EXPECT_EQ(car["CarUserControl"]["accels"], 1.0) << "the held touch is full throttle";
    EXPECT_GT(car["CarController"]["CurrentSpeed"].get<double>(), 15.0);
    for (const char* ai : {"CARAIBlue", "CARAIRed", "CARAIGreen"}) {
        const json& c = mid[std::string("Levels/Level1/AICars/") + ai]["components"];
        EXPECT_GT(c["CarController"]["CurrentSpeed"].get<double>(), 20.0) << ai << " races";
        EXPECT_GT(c["SplineFollower"]["percent"].get<double>(), 0.1) << ai;
    }

    EXPECT_EQ(run.end["prefs"]["level"], 1) << "level 1 completed";
    EXPECT_TRUE(run.end["objects"]["Canvas/ResultPanel"]["active"]);
    EXPECT_GT(run.end["objects"]["Car"]["components"]["SplineFollower"]["percent"].get<double>(), 0.7) << "past the finish line";
}

TEST(SplineRace, TheResetButtonPutsTheCarBackOnItsWheelsOnce) {
    // This run quits at 4 s, ahead of the 6 s dump that RaceRun adds, so the test reads run.end
    // and leaves run.mid alone.
    RaceRun run("0.5 click Canvas/StartPanel/StartButton\n2 click Canvas/ResetButton\n3 click Canvas/ResetButton\n4 quit\n",
                {"--scene", "5"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.end.is_object());
    EXPECT_EQ(run.end["objects"]["RaceCamera"]["components"]["VehicleCamera"]["restTime"], 2.0);
}

TEST(SplineRace, TheMenusButtonOpensItAndNextLevelPlaysLevelTwo) {
    // Setting level to 1 gives the pref the value a finished level 1 leaves, as the full race
    // above checks, so NextLevel has to move on to level 2.
    RaceRun run("0.1 click Canvas/DailyRewardPanel/ClaimButton\n1.5 click Canvas/MainPanel/SplineRaceButton\n3 set level 1\n"
                "3.5 call GameManager GameManager.NextLevel\n5 quit\n",
                {"--scene", "1"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.end.is_object());
    // 5 is the number the other runs pass to --scene.
    EXPECT_EQ(run.end["scene"], 5);
    EXPECT_TRUE(run.end["objects"]["Levels/Level2"]["active"]);
    EXPECT_EQ(run.end["objects"]["Canvas/Levelnum"]["components"]["Text"]["text"], "Level Number 2");
}

}  // namespace
}  // namespace st
