// Gameplay costs the player never sees but always pays.
//  - CarManagerStep: one fixed step of the player's car: the game's driving layer (CarManager),
//    the vehicle controller and the physics step they feed. Arg 0: open ground; arg 1: a
//    level-sized world (200 static pieces, 30 triggers). Budget: 0.1 ms.
//  - GameplayMinuteBuilt: a headless minute (3,600 frames at 60 Hz, 3,000 physics steps) of that
//    level-sized world with the gas held, every phase of every frame. Budget: 1 s.
//  - GameplayMinuteLevelsFile: the same minute in the game's own levels scene, level 1 of the
//    levels mode, loaded from its file as the menu would open it. Budget: 1 s.
// The minutes report wall seconds per minute of play; run with --benchmark_repetitions for medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "level/LevelManager.h"
#include "platform/core/AutomationHooks.h"
#include "BenchCar.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/PrefKeys.h"
#include "vehicle/CarManager.h"

namespace {
using st::Vec3;

constexpr int kCarLayer = 8;
constexpr int kMinuteFrames = 3600;  // 60 s at 60 Hz: 3,000 fixed steps of 0.02 s

// Counts the fixed steps a run takes, to show the minute held its 3,000.
class StepCounter : public st::Component {
public:
    int64_t steps = 0;
    void FixedUpdate() override { ++steps; }
};

// A car under a CarManager, as a gameplay scene wires them, on open ground or in a level-sized world.
struct ManagedCar {
    std::unique_ptr<st::Runtime> rt;
    st::PhysicsSystem* physics = nullptr;
    st::VehicleController* car = nullptr;
    st::CarManager* manager = nullptr;

    explicit ManagedCar(bool level, int frameRate) {
        rt = std::make_unique<st::Runtime>();
        rt->SetTargetFrameRate(frameRate);
        st::Scene& s = rt->NewScene("bench");
        physics = st::PhysicsSystem::Of(rt.get());
        st::GameObject* ground = s.CreateObject("Ground");
        ground->transform().SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<st::BoxCollider>()->SetSize(Vec3(4000, 1, 4000));
        if (level) {
            // Low kerbs and pads the car runs over and triggers it passes through, spread
            // along its way, as a track's pieces and pickups are.
            for (int i = 0; i < 200; ++i) {
                st::GameObject* g = s.CreateObject("Piece");
                g->transform().SetPosition(Vec3(static_cast<float>(i % 4) * 6 - 9, 0.05f, static_cast<float>(i) * 8 + 20));
                g->AddComponent<st::BoxCollider>()->SetSize(Vec3(3, 0.1f, 3));
            }
            for (int i = 0; i < 30; ++i) {
                st::GameObject* g = s.CreateObject("Trigger");
                g->transform().SetPosition(Vec3(0, 1.5f, static_cast<float>(i) * 50 + 30));
                auto* b = g->AddComponent<st::BoxCollider>();
                b->SetSize(Vec3(12, 3, 2));
                b->SetIsTrigger(true);
            }
        }
        s.CreateObject("DrivingCanvas")->AddComponent<st::DrivingButtons>();
        car = st::bench::AddBenchCar(s, "Player", kCarLayer);
        st::GameObject* managers = s.CreateObject("Managers");
        managers->SetActive(false);  // wired first, then woken together as a scene file would be
        manager = managers->AddComponent<st::CarManager>();
        manager->activePlayerVehicles = {car};
        manager->sphereLayerMask = ~(1 << kCarLayer);  // the ground probe looks past the car itself
        managers->SetActive(true);
        rt->Step();  // starts
    }

    // Circles at about 60 km/h, so the car keeps working its tyres and stays on the ground.
    void Drive() {
        car->gasInput = car->currentSpeed < 60 ? 1.0f : 0.2f;
        car->steerInput = 0.6f;
    }
    void Step() {
        Drive();
        manager->FixedUpdate();
        car->FixedUpdate();
        physics->PhysicsStep(*rt, 0.02f);
    }
};

void CarManagerStep(benchmark::State& state) {
    ManagedCar w(state.range(0) != 0, 50);
    for (int i = 0; i < 100; ++i) w.Step();  // settle and get going
    for (auto _ : state) w.Step();
    state.counters["speed_kmh"] = w.car->currentSpeed;
}
BENCHMARK(CarManagerStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Runs one headless minute of `rt` with the gas held and reports its wall time in seconds.
double Minute(st::Runtime& rt) {
    st::AutomationHooks::SetScriptedInput("gas", 1);
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kMinuteFrames; ++f) rt.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void GameplayMinuteBuilt(benchmark::State& state) {
    double speed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<ManagedCar>(true, 60);
        state.ResumeTiming();
        state.SetIterationTime(Minute(*w->rt));
        state.PauseTiming();
        speed = w->car->currentSpeed;
        w.reset();
        state.ResumeTiming();
    }
    state.counters["end_speed_kmh"] = speed;
}
BENCHMARK(GameplayMinuteBuilt)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void GameplayMinuteLevelsFile(benchmark::State& state) {
    const std::string file = st::Assets::Root() + "/scenes/levels.json";
    double travelled = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<st::Runtime>();
        st::PrefStore::SetInt(st::keys::Mode, 1);
        st::PrefStore::SetInt(st::keys::CurrentLevel, 1);
        st::PrefStore::SetInt(st::keys::LevelsMode, 0);
        auto scene = st::SceneLoader::TryLoadFile(file, 2);
        if (!scene) {
            state.SkipWithError(("cannot load " + file).c_str());
            return;
        }
        rt->ReplaceScene(std::move(scene));
        rt->Step();  // wakes and starts the level
        st::CarManager* cm = st::CarManager::instance.get();
        st::VehicleController* car = cm ? cm->activePlayerVehicle.get() : nullptr;
        if (!car) {
            state.SkipWithError("the levels scene has no player car under a CarManager");
            return;
        }
        const Vec3 from = car->transform().position();
        auto* counter = rt->activeScene().CreateObject("StepCounter")->AddComponent<StepCounter>();
        rt->Step();
        counter->steps = 0;
        state.ResumeTiming();
        state.SetIterationTime(Minute(*rt));
        state.PauseTiming();
        steps = counter->steps;
        if (st::VehicleController* c = cm->activePlayerVehicle.get())
            travelled = glm::length(c->transform().position() - from);
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["fixed_steps"] = static_cast<double>(steps);
    state.counters["travelled_m"] = travelled;
}
BENCHMARK(GameplayMinuteLevelsFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
