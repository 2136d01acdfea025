/*
 * Turns build indices into scenes and hands them to the Runtime, which makes the switch. LoadScene
 * passes on a builder that runs when the request is applied, while LoadSceneAsync only records an
 * operation that AsyncSceneLoads moves on by one stage per BeforeSceneSwitch call. Both work on
 * one process-wide State, and a source must be set before a scene is built.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/EngineSystem.h"
#include "platform/core/SystemOrder.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace st {
namespace {
struct State {
    SceneManager::Source source;
    int buildCount = 0;
    int pendingIndex = -1;
    // Asynchronous load in flight.
    std::shared_ptr<AsyncOperation> op;
    int opIndex = -1;
    int opStage = 0;
    std::unique_ptr<Scene> opScene;
};
State& state() {
    static State s;
    return s;
}

std::unique_ptr<Scene> build(int index) {
    State& s = state();
    if (!s.source) {
        Log::Error("LoadScene(" + std::to_string(index) + "): no scene source is set");
        return nullptr;
    }
    // A build count of 0 turns the range check off and leaves the index to the source. With a
    // count of 3, indices 0 to 2 pass and 3 is logged and refused.
    if (s.buildCount > 0 && (index < 0 || index >= s.buildCount)) {
        Log::Error("LoadScene(" + std::to_string(index) + "): no scene with that build index");
        return nullptr;
    }
    return s.source(index);
}

// Moves an asynchronous load forward once a frame, just before scene switches are applied.
class AsyncSceneLoads final : public EngineSystem {
public:
    // State outlives the runtime, so a load in flight is dropped along with the system that drives
    // it. The source and build count stay set.
    ~AsyncSceneLoads() override {
        State& s = state();
        s.op.reset();
        s.opScene.reset();
        s.pendingIndex = -1;
    }
    void BeforeSceneSwitch(Runtime& rt) override {
        State& s = state();
        if (!s.op) return;
        // The first call reports 0.3, the second builds the scene and reports 0.9, and the third
        // requests the switch.
        switch (s.opStage++) {
            case 0:
                s.op->progress = 0.3f;  // a frame passes with the request made
                break;
            case 1:
                s.opScene = build(s.opIndex);
                if (!s.opScene) {
                    // isDone is set on failure too, so a caller polling it stops waiting; failed
                    // tells the two outcomes apart.
                    s.op->failed = true;
                    s.op->isDone = true;
                    s.op.reset();
                    s.pendingIndex = -1;
                    return;
                }
                s.op->progress = 0.9f;
                break;
            default: {
                // std::function needs a copyable callable and a unique_ptr cannot be copied, so
                // the scene travels inside a shared_ptr. The captured op lets the callback report
                // completion after the state has let go of it.
                auto scene = std::make_shared<std::unique_ptr<Scene>>(std::move(s.opScene));
                auto op = s.op;
                s.op.reset();
                s.pendingIndex = -1;
                rt.RequestScene([scene, op]() {
                    op->progress = 1.0f;
                    op->isDone = true;
                    return std::move(*scene);
                });
            }
        }
    }
};
[[maybe_unused]] const bool registered =
    SystemRegistry::Register(SystemOrder::SceneLoads, [] { return std::make_unique<AsyncSceneLoads>(); });
}  // namespace

void SceneManager::SetSource(Source source) { state().source = std::move(source); }
void SceneManager::SetBuildCount(int count) { state().buildCount = count; }
int SceneManager::sceneCountInBuildSettings() { return state().buildCount; }

void SceneManager::LoadScene(int index) {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    State& s = state();
    s.op.reset();  // an immediate load overrides one in flight
    s.pendingIndex = index;
    // The pending index is cleared inside the callback, so pendingBuildIndex() keeps naming the
    // target until the request is carried out.
    rt->RequestScene([index]() {
        state().pendingIndex = -1;
        return build(index);
    });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    State& s = state();
    s.op = std::make_shared<AsyncOperation>();
    s.opIndex = index;
    s.opStage = 0;
    s.opScene.reset();
    s.pendingIndex = index;
    return s.op;
}

Scene& SceneManager::GetActiveScene() { return Runtime::current()->activeScene(); }

int SceneManager::pendingBuildIndex() { return state().pendingIndex; }

}  // namespace st
