// The player's car: one fixed step of VehicleController plus the physics step it feeds.
//  - VehicleStepFlat: the car circling on open ground.
//  - VehicleStepLevel: the same in a level-sized world (200 static track pieces, 30 triggers).
//  - VehicleFrameLevel: a whole 50 Hz frame of that world (every phase of the frame).
// Budget: at most 0.1 ms for the controller and physics step.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchCar.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleController.h"

namespace {
using st::Vec3;

struct CarWorld {
    std::unique_ptr<st::Runtime> rt;
    st::PhysicsSystem* physics = nullptr;
    st::VehicleController* car = nullptr;

    explicit CarWorld(bool level) {
        rt = std::make_unique<st::Runtime>();
        rt->SetTargetFrameRate(50);
        st::Scene& s = rt->NewScene("bench");
        physics = st::PhysicsSystem::Of(rt.get());
        st::GameObject* ground = s.CreateObject("Ground");
        ground->transform().SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<st::BoxCollider>()->SetSize(Vec3(400, 1, 400));
        if (level) {
            for (int i = 0; i < 200; ++i) {
                st::GameObject* g = s.CreateObject("Piece");
                g->transform().SetPosition(Vec3(static_cast<float>(i % 20) * 12 - 120, 0.5f,
                                                static_cast<float>(i / 20) * 12 + 60));
                g->AddComponent<st::BoxCollider>()->SetSize(Vec3(4, 1, 4));
            }
            for (int i = 0; i < 30; ++i) {
                st::GameObject* g = s.CreateObject("Trigger");
                const float x = static_cast<float>(i % 6) * 15 - 40, z = static_cast<float>(i / 6) * 15 - 40;
                g->transform().SetPosition(Vec3(x, 1.5f, z));
                auto* b = g->AddComponent<st::BoxCollider>();
                b->SetSize(Vec3(4, 3, 4));
                b->SetIsTrigger(true);
            }
        }
        s.CreateObject("DrivingCanvas")->AddComponent<st::DrivingButtons>();
        car = st::bench::AddBenchCar(s);
        for (int i = 0; i < 100; ++i) Drive(), rt->Step();  // settle and get going
    }
    // Circles at about 60 km/h, so the car keeps working its tyres and stays on the ground.
    void Drive() {
        car->gasInput = car->currentSpeed < 60 ? 1.0f : 0.2f;
        car->steerInput = 0.6f;
    }
    void ControllerAndPhysics() {
        Drive();
        car->FixedUpdate();
        physics->PhysicsStep(*rt, 0.02f);
    }
};

void VehicleStepFlat(benchmark::State& state) {
    CarWorld w(false);
    for (auto _ : state) w.ControllerAndPhysics();
    state.counters["speed_kmh"] = w.car->currentSpeed;
}
BENCHMARK(VehicleStepFlat)->Unit(benchmark::kMicrosecond);

void VehicleStepLevel(benchmark::State& state) {
    CarWorld w(true);
    for (auto _ : state) w.ControllerAndPhysics();
    state.counters["speed_kmh"] = w.car->currentSpeed;
}
BENCHMARK(VehicleStepLevel)->Unit(benchmark::kMicrosecond);

void VehicleFrameLevel(benchmark::State& state) {
    CarWorld w(true);
    for (auto _ : state) {
        w.Drive();
        w.rt->Step();
    }
}
BENCHMARK(VehicleFrameLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
