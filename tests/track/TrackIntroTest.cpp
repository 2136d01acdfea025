// How a level begins and what it shows besides its road, built from the level's own road when it
// comes on: the countdown, the short and the garage intro with their cameras, the fly-in shot,
// the finish camera's aim and the level's weather, in the game's own gameplay scenes. A layout
// played with --level gets them from its own road as well.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "level/OutcomeWorld.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/EventSystem.h"
#include "shell/PrefKeys.h"
#include "support/CaseName.h"
#include "support/RunBinary.h"
#include "track/TrackBuilder.h"
#include "track/TrackCentreLine.h"
#include "vehicle/CarManager.h"
#include "vehicle/CinematicCamera.h"
#include "vehicle/LookAt.h"

namespace st {
namespace {
namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A road that turns away from +z at once and starts off the origin: cameras worked out for some
// other road (or for a straight one along +z) would look at nothing.
const char* const kBentStart = R"({ "theme": "desert", "width": 12, "start": { "position": [40, 5, -30], "heading": 70 },
  "pieces": [ { "kind": "curve", "angle": 60, "radius": 40 }, { "kind": "straight", "length": 60 },
              { "kind": "kicker", "length": 14, "rise": 2.5 }, { "kind": "gap", "length": 14, "drop": 2.5 },
              { "kind": "landing", "length": 40 }, { "kind": "curve", "angle": -45, "radius": 50 },
              { "kind": "straight", "length": 80 } ],
  "finish": 240, )";

class LevelStaging : public test::OutcomeWorld {
protected:
    void SetUp() override {
        OutcomeWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
        BootAds();
        PrefStore::SetInt(keys::Check, 1);  // the checkpoint tutorial counts as seen
    }
    void TearDown() override {
        TrackBuilder::PlayInstead("");
        Time::SetTimeScale(1);
        OutcomeWorld::TearDown();
    }
    // Loads a gameplay scene for a mode's level, as the menu leaves the profile.
    void Play(const char* file, int buildIndex, int mode, int levelsMode, int level) {
        PrefStore::SetInt(keys::Mode, mode);
        PrefStore::SetInt(keys::LevelsMode, levelsMode);
        const std::string_view key = mode == 2   ? keys::DifficultCurrentLevel
                                     : mode == 3 ? keys::MultiplayerCurrentLevel
                                                 : keys::CurrentLevel;
        PrefStore::SetInt(key, level);
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + file, buildIndex));
        rt->Step();
        lm = LevelManager::instance.get();
        ASSERT_TRUE(lm);
    }
    // The levels scene's first level played from a layout file, as `--level FILE` does.
    void PlayLayout(const std::string& tail) {
        std::ofstream(dir / "mine.json") << kBentStart << tail << "}";
        TrackBuilder::PlayInstead(dir / "mine.json");
        Play("levels.json", 2, 1, 0, 1);
    }
    GameObject* At(const std::string& path) {
        GameObject* g = rt->Find(path);
        EXPECT_TRUE(g) << path;
        return g;
    }
    bool Shown(const std::string& path) {
        GameObject* g = rt->Find(path);
        return g && g->activeInHierarchy();
    }
    void Tap(const std::string& path) {
        GameObject* g = At(path);
        ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not on screen";
        ASSERT_TRUE(EventSystem::ClickObject(*g)) << path << " cannot be pressed";
    }
    // Game seconds until the countdown's first number shows, or -1.
    float UntilTheCountdownsThree(float atMost) {
        float t = 0;
        for (; t < atMost; t += Time::deltaTime()) {
            if (Shown("Canvas/StartCountDownPanel/Three")) return t;
            rt->Step();
        }
        return -1;
    }
    test::TempDir dir{"staging"};
};

const std::string kLevel1 = "Level/LevelRoots/Level1/";

// Every intro camera of a layout played with --level stands by its own road's start and has
// the car in view there; the garage stands round the car.
TEST_F(LevelStaging, IntroCamerasOfALayoutFileStandAlongItsOwnRoadAndSeeTheCar) {
    struct Case {
        const char* intro;
        int cameras;
    };
    for (const Case c : {Case{"short", 3}, Case{"garage", 4}}) {
        SCOPED_TRACE(c.intro);
        PlayLayout(std::string(R"("intro": ")") + c.intro + "\"");
        const Vec3 car = At(kLevel1 + "StartPoint")->transform().position();
        const TrackCentreLine* line = At("Level/LevelRoots/Level1")->GetComponent<TrackCentreLine>();
        ASSERT_TRUE(line);
        for (int i = 1; i <= c.cameras; ++i) {
            SCOPED_TRACE(i);
            GameObject* cam = At(kLevel1 + "Intro/IntroCamera" + std::to_string(i));
            ASSERT_TRUE(cam && cam->GetComponent<Camera>());
            const Vec3 p = cam->transform().position();
            const TrackCentreLine::Sample near = line->At(line->Nearest(p));
            EXPECT_LT(glm::length(Vec3(p.x - near.position.x, 0, p.z - near.position.z)), 8.0f) << "off the road";
            EXPECT_GT(p.y, near.position.y + 1) << "under the road";
            EXPECT_LT(glm::length(car - p), 30.0f);
            // In the middle of the view, a little under the count's numbers.
            const Vec3 toCar = glm::normalize(car - p);
            EXPECT_GT(glm::dot(cam->transform().forward(), toCar), 0.97f) << "the car is out of view";
            EXPECT_LT(glm::dot(cam->transform().up(), toCar), -0.05f) << "the car is behind the numbers";
            EXPECT_NEAR(glm::dot(cam->transform().right(), toCar), 0, 0.02f) << "the car is off the middle";
        }
        if (std::string(c.intro) == "garage") {
            const Vec3 garage = At(kLevel1 + "Intro/Garage")->transform().position();
            EXPECT_LT(glm::length(Vec3(garage.x - car.x, 0, garage.z - car.z)), 0.5f);
        }
        // One intro, one countdown at most: the short intro counts down itself.
        EXPECT_EQ(rt->Find(kLevel1 + "Countdown") != nullptr, std::string(c.intro) == "garage");
    }
}

// The fly-in shot of a layout file: its trigger lies across the road 45 m before the first
// jump, and its camera, off to the side, looks at the take-off.
TEST_F(LevelStaging, TheFlyInShotOfALayoutFileWatchesItsFirstJump) {
    PlayLayout(R"("cameras": { "flyIn": true, "finishLookAt": true })");
    const TrackCentreLine* line = At("Level/LevelRoots/Level1")->GetComponent<TrackCentreLine>();
    ASSERT_TRUE(line && !line->rushes.empty());
    const float takeOff = line->rushes[0].s0;
    GameObject* trigger = At(kLevel1 + "FlyIn/FlyInTrigger");
    GameObject* cam = At(kLevel1 + "FlyIn/FlyInCamera");
    ASSERT_TRUE(trigger && cam);
    CinematicCamera* shot = trigger->GetComponent<CinematicCamera>();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Camera.get(), cam);
    const TrackCentreLine::Sample before = line->At(takeOff - 45);
    EXPECT_LT(glm::length(trigger->transform().position() - (before.position + Vec3(0, 3, 0))), 0.5f);
    EXPECT_GT(std::abs(glm::dot(trigger->transform().forward(), before.forward)), 0.95f) << "not across the road";
    const Vec3 lip = line->At(takeOff).position;
    EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(lip - cam->transform().position())), 0.99f);
    // The finish camera waits over this road's finish line, facing along it, and keeps the car
    // in view once the level is cleared.
    GameObject* finishCam = At(kLevel1 + "FinishCamera");
    ASSERT_TRUE(finishCam);
    const TrackCentreLine::Sample finish = line->At(line->finishS);
    const Vec3 toLine = finish.position - finishCam->transform().position();
    EXPECT_LT(glm::length(toLine), 20.0f);
    EXPECT_GT(glm::dot(glm::normalize(toLine), finishCam->transform().forward()), 0.8f);
    EXPECT_TRUE(finishCam->GetComponent<LookAt>());
}

// A layout file asking for a garage intro plays it, and the countdown follows it: a tap on the
// fast-forward button runs the 34 s intro ten times as fast, then three, two, one, go.
TEST_F(LevelStaging, ALayoutFilesGarageIntroEndsInTheCountdown) {
    PlayLayout(R"("intro": "garage")");
    EXPECT_TRUE(Shown(kLevel1 + "Intro/IntroCanvas/IntroPanel"));
    Tap(kLevel1 + "Intro/IntroCanvas/IntroPanel/FastForward");
    EXPECT_EQ(Time::timeScale(), 10);
    const float three = UntilTheCountdownsThree(40);
    EXPECT_NEAR(three, 34.2f + 0.6f, 0.25f);
    EXPECT_FALSE(Shown(kLevel1 + "Intro/IntroCanvas/IntroPanel"));
}

// When the countdown's three first shows: at once on a plain level, after the garage intro on
// level 3, after the opponent search in a race.
struct CountdownCase {
    const char* name;
    const char* scene;
    int buildIndex, mode, levelsMode, level;
    float three;  // game seconds after the level comes on
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }
class CountdownStart : public LevelStaging, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownStart, TheThreeShowsWhenTheLevelsIntroIsOver) {
    const CountdownCase& c = GetParam();
    Play(c.scene, c.buildIndex, c.mode, c.levelsMode, c.level);
    EXPECT_NEAR(UntilTheCountdownsThree(c.three + 3), c.three, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Levels, CountdownStart,
                         ::testing::Values(CountdownCase{"Level 1", "levels.json", 2, 1, 0, 1, 0.6f},
                                           CountdownCase{"Level 3 garage", "levels.json", 2, 1, 0, 3, 34.8f},
                                           CountdownCase{"Difficult 5", "levels.json", 2, 2, 1, 5, 0.6f},
                                           CountdownCase{"Race 1 search", "race.json", 4, 3, 3, 1, 9.1f},
                                           CountdownCase{"Free ride", "freestunt.json", 3, 4, 2, 1, 0.6f}),
                         [](const ::testing::TestParamInfo<CountdownCase>& i) { return test::CaseName(i.param.name); });

// A countdown delay out of range in a scene file is named with where it is, and the countdown
// runs without it rather than never (or before the level is there).
TEST_F(LevelStaging, ACountdownDelayOutOfRangeIsReportedAndTheCountdownRunsAtOnce) {
    for (const float bad : {-5.0f, 1e6f}) {
        SCOPED_TRACE(bad);
        nlohmann::json scene = test::ReadJson(Assets::Root() + "/scenes/levels.json");
        for (auto& root : scene["objects"])
            if (root.value("name", "") == "Level")
                for (auto& c : root["children"][0]["children"][0]["components"])
                    if (c["type"] == "TrackBuilder") c["countdownDelay"] = bad;
        PrefStore::SetInt(keys::Mode, 1);
        PrefStore::SetInt(keys::LevelsMode, 0);
        PrefStore::SetInt(keys::CurrentLevel, 1);
        Log::ClearMemory();
        rt->ReplaceScene(SceneLoader::LoadText(scene.dump(), Assets::Root() + "/scenes/levels.json", 2));
        rt->Step();
        EXPECT_EQ(Log::Count("TrackBuilder on \"Level/LevelRoots/Level1\": countdownDelay"), 1u);
        EXPECT_NEAR(UntilTheCountdownsThree(3), 0.6f, 0.1f);
    }
}

// The sky a level shows: its theme's, unless its layout asks for a weather sky (level 2's storm).
struct SkyCase {
    int mode, level;
    const char* sky;
};
void PrintTo(const SkyCase& c, std::ostream* os) { *os << "mode " << c.mode << " level " << c.level; }
class LevelSky : public LevelStaging, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(LevelSky, IsTheThemesUnlessTheLevelAsksForWeather) {
    const SkyCase& c = GetParam();
    Play("levels.json", 2, c.mode, c.mode - 1, c.level);
    rt->StepSeconds(1);  // past every first frame
    ASSERT_TRUE(RenderSettings::skybox());
    EXPECT_EQ(RenderSettings::skybox()->name, c.sky);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSky,
                         ::testing::Values(SkyCase{1, 1, "SkyDay"}, SkyCase{1, 2, "SkyStorm"}, SkyCase{1, 3, "SkyDesert"},
                                           SkyCase{1, 6, "SkyMoon"}, SkyCase{2, 1, "SkyDay"}, SkyCase{2, 2, "SkyDay"},
                                           SkyCase{2, 3, "SkyDesert"}),
                         [](const ::testing::TestParamInfo<SkyCase>& i) {
                             return test::CaseName(std::string(i.param.mode == 1 ? "Level " : "Difficult ") +
                                                   std::to_string(i.param.level));
                         });

// A layout file asks for weather the same way: its sky wins over its theme's, and the rain
// comes with the timetable.
TEST_F(LevelStaging, ALayoutFilesWeatherSkyWinsOverItsTheme) {
    PlayLayout(R"("weather": { "sky": "dusk", "rain": true })");
    rt->StepSeconds(1);
    EXPECT_EQ(RenderSettings::skybox()->name, "SkySunset");
    EXPECT_FALSE(Shown("Weather/Rain"));
    rt->StepSeconds(30);
    EXPECT_TRUE(Shown("Weather/Rain"));
}

// A broken value in what a layout asks for stops `--level` with one message naming the file,
// the JSON path and the problem; nothing runs.
TEST(LevelStagingOption, ABrokenIntroOrWeatherValueStopsTheGameNamingWhere) {
    struct Bad {
        const char* keys;
        const char* message;
    };
    for (const Bad& b : {Bad{R"("intro": "movie")", "/intro: unknown intro \"movie\" (expected countdown, short, garage)"},
                         Bad{R"("weather": { "sky": "fog" })", "/weather/sky: unknown sky \"fog\" (expected day, storm, dusk)"},
                         Bad{R"("weather": { "rain": 1 })", "/weather/rain: expected true or false"},
                         Bad{R"("cameras": { "flyin": true })", "/cameras/flyin: unknown key \"flyin\""}}) {
        SCOPED_TRACE(b.keys);
        test::TempDir dir("staging");
        std::ofstream(dir / "bad.json") << kBentStart << b.keys << "}";
        auto r = test::RunGame({"--headless", "--offline", "--level", dir / "bad.json", "--seconds", "1", "--profile",
                                dir / "p.sqlite"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(std::string("bad.json: ") + b.message), std::string::npos) << r.err;
    }
}

// The committed intro templates are what their generator writes (skipped where python3 is missing).
TEST(IntroTemplates, TheCommittedTemplatesAreWhatTheGeneratorWrites) {
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    test::TempDir out("intro_templates");
    const fs::path src = fs::path(STUNT_SOURCE_ASSETS).parent_path();
    const std::string cmd = "python3 '" + (src / "tools/scenegen/intro_templates.py").string() + "' '" + out.path.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const fs::path committed = fs::path(STUNT_SOURCE_ASSETS) / "templates/intro";
    for (const auto& e : fs::directory_iterator(out.path))
        EXPECT_EQ(readText(e.path()), readText(committed / e.path().filename()))
            << e.path().filename() << ": run python3 tools/scenegen/intro_templates.py";
    for (const auto& e : fs::directory_iterator(committed))
        EXPECT_TRUE(fs::exists(out.path / e.path().filename())) << e.path().filename() << " is no longer written";
}

}  // namespace
}  // namespace st
