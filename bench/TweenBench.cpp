#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// Counts heap allocations so the benchmarks can show that advancing tweens allocates nothing.
namespace {
std::atomic<long> g_allocations{0};
}  // namespace
// GCC sees malloc/free under replaced operators as a mismatch once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace st {
namespace {

constexpr int kTweens = 10000;

// The tween advance alone (frame step 6), with the last frame's time step.
void AdvanceOnly(benchmark::State& state, Runtime& rt) {
    TweenSystem* sys = rt.system<TweenSystem>();
    rt.Step();  // start them all (start values captured)
    const long before = g_allocations.load();
    for (auto _ : state) sys->AdvanceTweens(rt);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// 10,000 position tweens on root objects, looping forever (target: 1 ms a frame).
void BM_Advance10kMoves(benchmark::State& state) {
    Runtime rt;
    Scene& s = rt.NewScene("bench");
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = s.CreateObject("t")->transform();
        Tweens::LocalMove(t, Vec3(static_cast<float>(i), 1, 2), 1.0f + static_cast<float>(i % 7) * 0.1f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    AdvanceOnly(state, rt);
}
BENCHMARK(BM_Advance10kMoves)->Unit(benchmark::kMicrosecond);

// The mix the game runs: world moves under parents, rotations, scales, UI fades and fills,
// paths and sequences (10,000 tweens in all).
void BM_Advance10kMixed(benchmark::State& state) {
    Runtime rt;
    Scene& s = rt.NewScene("bench");
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* parent = s.CreateObject("parent");
    parent->transform().SetPosition({5, 0, 0});
    int made = 0;
    for (int i = 0; made < kTweens; ++i) {
        GameObject* go = s.CreateObject("t", (i % 2) ? parent : nullptr);
        Transform& t = go->transform();
        switch (i % 6) {
            case 0: Tweens::Move(t, {1, 2, 3}, 5).SetLoops(-1, LoopType::Yoyo); ++made; break;
            case 1: Tweens::Rotate(t, {0, 170, 0}, 5).SetLoops(-1, LoopType::Yoyo); ++made; break;
            case 2: Tweens::Scale(t, 2, 5).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); ++made; break;
            case 3: {
                GameObject* ui = s.CreateObject("img", canvas);
                ui->AddComponent<RectTransform>();
                Image* img = ui->AddComponent<Image>();
                Tweens::Fade(*img, 0, 5).SetLoops(-1, LoopType::Yoyo);
                Tweens::Fill(*img, 0, 5).SetLoops(-1, LoopType::Yoyo);
                made += 2;
                break;
            }
            case 4:
                Tweens::Path(t, {{10, 0, 0}, {10, 10, 0}, {0, 10, 10}}, 5, PathType::CatmullRom)
                    .SetLoops(-1)
                    .OnWaypointChange([](int) {});
                ++made;
                break;
            default: {
                auto seq = Tweens::NewSequence();
                seq.Append(Tweens::LocalMoveX(t, -10, 2)).Append(Tweens::LocalMoveX(t, 0, 0.25f)).AppendInterval(1);
                seq.SetLoops(-1);
                made += 2;
                break;
            }
        }
    }
    AdvanceOnly(state, rt);
}
BENCHMARK(BM_Advance10kMixed)->Unit(benchmark::kMicrosecond);

// Steady churn: short tweens that start a new one when they end, a whole frame each step
// (pool slots and callbacks are reused; allocations per frame should stay at zero).
void BM_ChurnFrames(benchmark::State& state) {
    Runtime rt;
    Scene& s = rt.NewScene("bench");
    struct Restarter {
        static void Go(Transform* t, int n) {
            Tweens::LocalMoveY(*t, static_cast<float>(n % 3), 0.1f).OnComplete([t, n] { Go(t, n + 1); });
        }
    };
    for (int i = 0; i < 2000; ++i) Restarter::Go(&s.CreateObject("t")->transform(), i);
    rt.StepFrames(120);  // warm the pool
    const long before = g_allocations.load();
    for (auto _ : state) rt.Step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["running"] = static_cast<double>(Tween::RunningCount());
}
BENCHMARK(BM_ChurnFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace st
