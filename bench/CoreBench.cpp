/*
 * Times three costs of the component runtime: stepping a scene full of components whose Update is
 * empty, queuing and firing delayed calls made by method name, and loading a scene file. Each
 * benchmark builds its Runtime before the timed loop, so set-up stays out of the figures. The two
 * small component types exist to be updated and to be called.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"

namespace st {
namespace {

class EmptyUpdate : public Component {
public:
    void Update() override {}
};
ST_COMPONENT(EmptyUpdate) {}

class Target : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
};
// Registers the method under the string that the Invoke calls below pass; the two spellings must
// match.
ST_COMPONENT(Target) { t.Method("Hit", &Target::Hit); }

// Frame overhead with 10,000 behaviours that do nothing (target: 0.3 ms).
void BM_Frame10kEmptyBehaviours(benchmark::State& state) {
    Runtime rt;
    Scene& s = rt.NewScene("bench");
    for (int i = 0; i < 10000; ++i) s.CreateObject("b")->AddComponent<EmptyUpdate>();
    // Two untimed frames keep the first frames' one-off work for 10,000 new components out of the
    // measurement.
    rt.StepFrames(2);
    for (auto _ : state) rt.Step();
}
BENCHMARK(BM_Frame10kEmptyBehaviours)->Unit(benchmark::kMillisecond);

// 100,000 timed invocations scheduled and fired (target: 50 ms in all).
void BM_Schedule100kInvocations(benchmark::State& state) {
    Runtime rt;
    Scene& s = rt.NewScene("bench");
    std::vector<Target*> targets;
    for (int i = 0; i < 100; ++i) targets.push_back(s.CreateObject("t")->AddComponent<Target>());
    for (auto _ : state) {
        // Delays run from 0 to 0.996 s, so every call falls due within the one-second step that
        // follows. Each of the 100 targets gets 1,000 calls an iteration.
        for (int i = 0; i < 100000; ++i) targets[i % 100]->Invoke("Hit", 0.001f * static_cast<float>(i % 997));
        rt.StepSeconds(1.0f);
    }
    benchmark::DoNotOptimize(targets[0]->hits);
}
BENCHMARK(BM_Schedule100kInvocations)->Unit(benchmark::kMillisecond);

// Loading the menu scene file (target: 5 ms).
void BM_LoadMenuScene(benchmark::State& state) {
    Runtime rt;
    const std::string path = Assets::Root() + "/scenes/menu.json";
    for (auto _ : state) {
        auto scene = SceneLoader::LoadFile(path, 1);
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace st
