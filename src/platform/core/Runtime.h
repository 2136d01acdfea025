#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Invoker.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace st {

// How long each frame lasts is the caller's choice (Step() or Step(us)), not an option.
struct RuntimeOptions {
    uint64_t seed = 1;
    bool createSystems = true;  // instantiate every registered EngineSystem
};

// The running world: the clock, the loaded scene plus the objects that survive loads, the
// per-frame dispatch lists, timed invocations, routines and deferred destruction.
//
// One frame, in this order (objects created during a phase take part from the next phase on;
// a frame never mixes two scenes):
//   1. poll input (systems, then automation hooks); run the Start of components that are due,
//      and then of those the Starts made or switched on (they join the fixed steps next)
//   2. fixed steps: the scaled frame time is added to an accumulator; while it holds a fixed
//      step (default 0.02 s, at most 8 steps a frame): FixedUpdate of all -> physics step ->
//      trigger and collision callbacks -> routines waiting for the fixed update
//   3. Update of all
//   4. routines resume
//   5. due timed invocations run
//   6. tweens advance and fire their callbacks
//   7. LateUpdate of all
//   8. deferred destruction
//   9. a requested scene load is applied (old scene torn down, new one built and woken)
//  10. render, then audio
//  11. end of frame (the profile's writes of this frame are committed)
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();  // the live runtime, or null

    // ---- frames ----
    void Step();                          // one frame of 1/targetFrameRate (virtual clock)
    void Step(int64_t unscaledDeltaUs);   // one frame of the given unscaled length
    void StepFrames(int n);
    void StepSeconds(float unscaledSeconds);
    Clock& clock() { return clock_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps);     // <= 0 means the default 60
    int64_t frameLengthUs(int64_t frame) const;  // virtual clock length of a frame

    // Hooks the app adds to the frame (automation, presentation).
    std::function<void(Runtime&)> onPollInput;
    std::function<void(Runtime&)> onEndOfFrame;

    // ---- scenes ----
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Replaces the active scene now: the old one is torn down, the new one woken.
    void ReplaceScene(std::unique_ptr<Scene> scene);
    // A fresh empty running scene (tests build scenes in code on it).
    Scene& NewScene(const std::string& name = "test", int buildIndex = -1);
    // Wakes a scene built but not yet running (used by loaders and by Instantiate).
    void Wake(Scene& scene);
    void WakeObject(GameObject& go);
    void DontDestroyOnLoad(GameObject& go);
    // Deferred scene switch, applied at step 9 of this frame.
    void RequestScene(std::function<std::unique_ptr<Scene>()> build);
    bool sceneRequested() const { return static_cast<bool>(requested_); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        for (Scene* s : {active_.get(), persistent_.get()})
            for (auto& go : s->objects())
                if (!go->destroyed() && (includeInactive || go->activeInHierarchy()))
                    if (T* t = go->template GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : {active_.get(), persistent_.get()})
            for (auto& go : s->objects())
                if (!go->destroyed() && (includeInactive || go->activeInHierarchy()))
                    for (T* t : go->template GetComponents<T>()) out.push_back(t);
        return out;
    }
    // The object at a path in the active scene, else among the survivors.
    GameObject* Find(std::string_view path);

    // ---- destruction ----
    void Destroy(GameObject* go, float delaySeconds = 0);
    void Destroy(Component* c, float delaySeconds = 0);

    // ---- services ----
    Invoker& invoker() { return invoker_; }
    RoutineScheduler& routines() { return routines_; }
    // The list may be changed through this (a window adds its system): lookups are found afresh.
    std::vector<std::unique_ptr<EngineSystem>>& systems() {
        systemCache_.clear();
        return systems_;
    }
    // The system of type T, or null. Found once per runtime and type, then remembered, so the
    // statics that reach a system through the running runtime stay cheap.
    template <class T>
    T* system() {
        static const size_t slot = NewSystemSlot();
        if (slot >= systemCache_.size()) systemCache_.resize(slot + 1);
        CachedSystem& cached = systemCache_[slot];
        if (!cached.known) {
            cached.known = true;
            for (auto& s : systems_)
                if (dynamic_cast<T*>(s.get())) {
                    cached.system = s.get();
                    break;
                }
        }
        return static_cast<T*>(cached.system);
    }

    // ---- the run's own state (ends with the runtime) ----
    // Application::Quit() asks; the engine stops before the next frame.
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // The last value scripts gave each driving input (AutomationHooks::SetScriptedInput).
    std::map<std::string, float, std::less<>>& scriptedInputs() { return scriptedInputs_; }

    // Called by GameObject/Component as things change.
    void Register(Component& c);
    void QueueStart(Component& c);

private:
    struct CachedSystem {
        bool known = false;
        EngineSystem* system = nullptr;
    };
    static size_t NewSystemSlot();  // one per system type asked for, for the process
    void RunStarts();
    void DispatchPhase(void (Component::*fn)());
    void MergePending();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* go);
    void TearDown(Scene& scene);

    RuntimeOptions options_;
    Clock clock_;
    int targetFrameRate_ = 60;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<CachedSystem> systemCache_;  // by type slot
    Invoker invoker_;
    RoutineScheduler routines_;

    std::vector<Component*> live_;     // frame-call components by (execution order, creation)
    std::vector<Component*> pending_;  // registered since the last merge
    std::vector<Component*> startQueue_;
    uint64_t nextSeq_ = 1;

    struct DelayedDestroy {
        int64_t dueUs;
        ObjectId target;
        bool isObject;
    };
    std::vector<DelayedDestroy> destroyLater_;
    std::vector<ObjectId> destroyQueue_;   // objects
    std::vector<ObjectId> destroyComps_;   // single components
    std::function<std::unique_ptr<Scene>()> requested_;
    Runtime* previous_ = nullptr;
    bool quitRequested_ = false;
    std::map<std::string, float, std::less<>> scriptedInputs_;
};

}  // namespace st
