// The track kit's costs: building the largest level when it comes on, and a headless minute
// of it driven by the bot (against GameplayMinuteLevelsFile, level 1 on the gas).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bot/TrackBot.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "track/TrackBuilder.h"
#include "track/TrackPath.h"

namespace {

// Two benchmarks, each giving every iteration a new Runtime that is destroyed outside the measured
// time. The first loads a small scene from text, swaps it in and activates its level, using the
// library's timer with setup and teardown paused. The second writes preferences, loads a scene
// file and steps frames, reporting a time it takes itself. The bot flag and gravity are set
// through static calls, not on the Runtime, so they are put back after the run.
const char* kLargest = "levels/level15.json";

// The layout path is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
std::string levelScene(const std::string& layout) {
    return R"({"objects": [{"name": "Level", "active": false, "components": [{"type": "TrackBuilder", "layout": ")" +
           layout + R"("}], "children": [{"name": "StartPoint"}, {"name": "FinishPoint", "children": [{"name": "CarSpot"},
           {"name": "DancerSpot"}, {"name": "CameraSpot"}]}, {"name": "FinishCamera"}]}]})";
}

// Reading the layout with the scene, then everything built when the level comes on.
void TrackBuildLargestLevel(benchmark::State& state) {
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<st::Runtime>();
        rt->NewScene("bench");
        state.ResumeTiming();
        auto scene = st::SceneLoader::LoadText(levelScene(kLargest), "bench.json", 2);
        rt->ReplaceScene(std::move(scene));
        st::GameObject* level = rt->Find("Level");
        // The scene text marks Level inactive, so activation is a separate step here and its cost
        // falls inside the timed part.
        level->SetActive(true);
        state.PauseTiming();
        // Read before the reset, since the scene goes with its Runtime; each iteration overwrites
        // the last count.
        objects = rt->activeScene().objects().size();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(TrackBuildLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(10);

// A headless minute of the largest level of the levels scene, the bot driving.
void GameplayMinuteLargestLevelBot(benchmark::State& state) {
    const std::string file = st::Assets::Root() + "/scenes/levels.json";
    for (auto _ : state) {
        state.PauseTiming();
        // Set, like the preferences below, before the scene is loaded and stepped.
        st::TrackBot::forced() = true;
        auto rt = std::make_unique<st::Runtime>();
        st::PrefStore::SetInt(st::keys::Mode, 1);
        st::PrefStore::SetInt(st::keys::CurrentLevel, 15);
        st::PrefStore::SetInt(st::keys::LevelsMode, 0);
        st::PrefStore::SetInt("Check", 1);
        auto scene = st::SceneLoader::TryLoadFile(file, 2);
        if (!scene) {
            state.SkipWithError(("cannot load " + file).c_str());
            return;
        }
        rt->ReplaceScene(std::move(scene));
        rt->Step();
        // The clock starts after loading and one first step, so only the 60 * 60 = 3600 steps
        // below count.
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 60 * 60; ++f) rt->Step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        st::TrackBot* bot = rt->FindObjectOfType<st::TrackBot>();
        // Reports 0 when the scene holds no bot, so a zero can also mean that none was found.
        state.counters["progress_m"] = bot ? bot->progress : 0;
        rt.reset();
        st::TrackBot::forced() = false;
        st::Physics::SetGravity(st::Vec3(0, -9.81f, 0));
        state.ResumeTiming();
    }
}
BENCHMARK(GameplayMinuteLargestLevelBot)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
