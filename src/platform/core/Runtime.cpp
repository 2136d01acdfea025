/*
 * Drives the frame loop: Step advances the clocks, then runs input, starts, fixed steps, updates,
 * routines, destruction, scene switch and output in a set order. Components enter through Register
 * and QueueStart, wait in pending lists, and are merged into a sorted live list between
 * dispatches. Destroy requests queue ids that are processed late in the frame, and scene requests
 * are served after them. The lists hold raw pointers, so dying components must be purged from them
 * before their scene frees the memory.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace st {
namespace {
// Runtimes nest like a stack: each remembers the one before it in previous_ and puts it back when
// destroyed, so they must end in reverse order of creation.
Runtime* g_current = nullptr;

int64_t toUs(float s) { return s <= 0 ? 0 : static_cast<int64_t>(std::llround(static_cast<double>(s) * 1e6)); }
}  // namespace

Runtime* Runtime::current() { return g_current; }

size_t Runtime::NewSystemSlot() {
    static size_t next = 0;
    return next++;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(options), active_(new Scene("empty")), persistent_(new Scene("DontDestroyOnLoad")) {
    previous_ = g_current;
    g_current = this;
    Random::InitState(options.seed);
    active_->running_ = true;
    persistent_->running_ = true;
    if (options.createSystems) {
        auto factories = SystemRegistry::All();
        // The stable sort keeps factories of equal order in the sequence All returned them.
        // Systems are called in this order in every phase.
        std::stable_sort(factories.begin(), factories.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [order, make] : factories) systems_.push_back(make());
    }
}

Runtime::~Runtime() {
    // Systems hear of the unloading while the scene is still whole. current() keeps returning this
    // runtime until the last line, so callbacks during teardown can still reach it.
    for (auto& s : systems_) s->SceneUnloading(*this, *active_);
    TearDown(*active_);
    TearDown(*persistent_);
    routines_.Clear();
    invoker_.Clear();
    // These lists point at components the scenes own, so they are emptied before the scenes are
    // released.
    live_.clear();
    pending_.clear();
    startQueue_.clear();
    active_.reset();
    persistent_.reset();
    // Systems go last, newest first: their components are gone by now.
    while (!systems_.empty()) {
        systemCache_.clear();
        systems_.pop_back();
    }
    systemCache_.clear();
    g_current = previous_;
}

// A rate of zero or less falls back to 60, which also keeps the divisor in frameLengthUs above
// zero.
void Runtime::SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

int64_t Runtime::frameLengthUs(int64_t frame) const {
    const int64_t fps = targetFrameRate_;
    // The length is the difference of two rounded-down end times, so rounding never builds up: at
    // 60 fps frames 1 to 3 last 16666, 16667 and 16667 microseconds, and 60 frames make exactly
    // 1000000.
    return (frame * 1000000) / fps - ((frame - 1) * 1000000) / fps;
}

// ---- registration ----

void Runtime::Register(Component& c) {
    if (c.registered_) return;
    c.registered_ = true;
    // The sequence number breaks ties between equal execution orders, so components then run in
    // the order they registered.
    c.seq_ = nextSeq_++;
    // New components wait in pending_ because live_ may be in the middle of a dispatch.
    if (c.wantsFrameCalls()) pending_.push_back(&c);
}

void Runtime::QueueStart(Component& c) {
    // The flag keeps a component from being queued twice if it is switched on again before its
    // Start.
    if (c.inStartQueue_ || c.started_) return;
    c.inStartQueue_ = true;
    startQueue_.push_back(&c);
}

void Runtime::MergePending() {
    if (pending_.empty()) return;
    auto less = [](const Component* a, const Component* b) {
        if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
        return a->seq_ < b->seq_;
    };
    std::sort(pending_.begin(), pending_.end(), less);
    const size_t mid = live_.size();
    live_.insert(live_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    // Both halves are sorted, so a merge is needed only if the first newcomer sorts before the
    // last old entry. Orders 0, 10 joined by 5 need it; joined by another 10 they do not, as the
    // newcomer has the higher sequence number.
    if (mid > 0 && less(live_[mid], live_[mid - 1])) std::inplace_merge(live_.begin(), live_.begin() + mid, live_.end(), less);
}

void Runtime::RunStarts() {
    // What a Start makes or switches on is started in the same phase, round after round: it
    // takes part in this frame's fixed steps, and its colliders report contacts there, so its
    // Start has to come first (a level laying out its content as it starts would otherwise be
    // told of triggers before that content had set itself up). The rounds are bounded so a
    // Start that always makes another cannot hang the frame; the rest starts next frame.
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds && !startQueue_.empty(); ++round) {
        std::vector<Component*> batch;
        // Swapping leaves an empty queue for whatever these Starts add, which the next round picks
        // up.
        batch.swap(startQueue_);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
            return a->seq_ < b->seq_;
        });
        for (Component* c : batch) {
            // Cleared before the checks, so a component skipped here while off can be queued
            // again.
            c->inStartQueue_ = false;
            if (c->destroying_ || c->started_) continue;
            if (!c->effectiveOn_) continue;  // queued again at its next OnEnable
            // Set before the call, so a Start that throws is not retried and the component still
            // gets its frame calls.
            c->started_ = true;
            try {
                c->Start();
            } catch (const std::exception& e) {
                Log::Error("exception in " + c->typeName() + ".Start on \"" + c->name() + "\": " + e.what());
            }
        }
    }
}

void Runtime::DispatchPhase(void (Component::*fn)()) {
    MergePending();
    // Callbacks that register components fill pending_, not live_, so the indices hold and
    // newcomers wait for a later merge.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        // Tested just before each call, because an earlier callback in the same phase may have
        // switched this component off.
        if (!c->effectiveOn_ || !c->started_ || c->destroying_) continue;
        // Caught per component, so one that throws a standard exception does not cost the others
        // their turn.
        try {
            (c->*fn)();
        } catch (const std::exception& e) {
            Log::Error("exception in " + c->typeName() + " on \"" + c->name() + "\": " + e.what());
        }
    }
}

// ---- frames ----

void Runtime::Step() { Step(frameLengthUs(clock_.frame + 1)); }

void Runtime::StepFrames(int n) {
    for (int i = 0; i < n; ++i) Step();
}

void Runtime::StepSeconds(float s) {
    // Runs whole frames and may overshoot: from frame 0 at 60 fps, 0.02 s takes two frames, 33333
    // microseconds. A zero or negative time runs none.
    const int64_t end = clock_.unscaledUs + toUs(s);
    while (clock_.unscaledUs < end) Step();
}

void Runtime::Step(int64_t unscaledDeltaUs) {
    Clock& k = clock_;
    k.frame++;
    k.unscaledDeltaUs = std::max<int64_t>(0, unscaledDeltaUs);
    k.unscaledUs += k.unscaledDeltaUs;
    // A negative time scale counts as zero, so scaled time never runs backwards.
    const double ts = std::max(0.0, k.timeScale);
    double scaled = static_cast<double>(k.unscaledDeltaUs) * ts + k.scaledRemainder;
    int64_t whole = static_cast<int64_t>(std::floor(scaled));
    // Carries the lost fraction to the next frame: at scale 0.3, 16666 gives 4999.8, so 4999 is
    // used and 0.8 is kept.
    k.scaledRemainder = scaled - static_cast<double>(whole);
    const int64_t cap = toUs(Time::maximumDeltaTime);
    // The cap applies after scaling and to scaled time only; unscaledUs has already taken the full
    // delta. What exceeds the cap is dropped, not carried over.
    if (whole > cap) {
        whole = cap;
        k.scaledRemainder = 0;
    }
    k.deltaUs = whole;
    k.scaledUs += whole;
    // A negative value means no sample yet. After that each frame moves the average a fifth of the
    // way: from 16000, a frame of 26000 gives 18000.
    k.smoothDeltaUs = k.smoothDeltaUs < 0 ? static_cast<double>(whole)
                                          : k.smoothDeltaUs + (static_cast<double>(whole) - k.smoothDeltaUs) * 0.2;

    // 1. input, then Start of what is due
    for (auto& s : systems_) s->PollInput(*this);
    if (onPollInput) onPollInput(*this);
    MergePending();
    RunStarts();

    // 2. fixed steps
    k.fixedAccumUs += k.deltaUs;
    int steps = 0;
    // With a 20000 step, 50000 accumulated runs two steps and leaves 10000 for later frames. The
    // limit of eight keeps a slow frame from causing ever more steps, and a fixed step of zero
    // turns them off.
    while (k.fixedStepUs > 0 && k.fixedAccumUs >= k.fixedStepUs && steps < 8) {
        k.inFixed = true;
        k.fixedTimeUs += k.fixedStepUs;
        DispatchPhase(&Component::FixedUpdate);
        const float dt = static_cast<float>(k.fixedStepUs) * 1e-6f;
        for (auto& s : systems_) s->PhysicsStep(*this, dt);
        // Comes after the physics step, so routines awaiting a fixed update see its results.
        routines_.ResumeFixed(k);
        k.inFixed = false;
        k.fixedAccumUs -= k.fixedStepUs;
        ++steps;
    }
    // Only the part below one step is kept: 30000 left over with a 20000 step becomes 10000.
    if (steps == 8 && k.fixedStepUs > 0) k.fixedAccumUs %= k.fixedStepUs;  // drop what we can't catch up

    // 3. Update
    DispatchPhase(&Component::Update);
    // 4. routines
    routines_.ResumeDue(k);
    // 5. timed invocations
    invoker_.RunDue(k.scaledUs);
    // 6. tweens
    for (auto& s : systems_) s->AdvanceTweens(*this);
    // 7. LateUpdate
    DispatchPhase(&Component::LateUpdate);
    // 8. deferred destruction
    ProcessDestroyQueue();
    // 9. scene load
    for (auto& s : systems_) s->BeforeSceneSwitch(*this);
    if (requested_) {
        // Taken out before the call, so a build that requests another scene leaves that request
        // for the next frame. A null result keeps the current scene.
        auto build = std::move(requested_);
        requested_ = nullptr;
        if (auto scene = build()) ReplaceScene(std::move(scene));
    }
    // 10. render and audio
    for (auto& s : systems_) s->Render(*this);
    for (auto& s : systems_) s->MixAudio(*this);
    // 11. end of frame
    for (auto& s : systems_) s->EndFrame(*this);
    if (onEndOfFrame) onEndOfFrame(*this);
}

// ---- scenes ----

void Runtime::Wake(Scene& scene) {
    scene.running_ = true;
    for (GameObject* root : scene.roots()) WakeObject(*root);
}

void Runtime::WakeObject(GameObject& go) {
    Transform* p = go.transform().parent();
    go.RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

// The order matters: the old scene's components get their last callbacks before the assignment
// frees it, and systems learn of the new scene before its objects wake. Objects in the persistent
// scene are not touched.
void Runtime::ReplaceScene(std::unique_ptr<Scene> scene) {
    for (auto& s : systems_) s->SceneUnloading(*this, *active_);
    TearDown(*active_);
    active_ = std::move(scene);
    for (auto& s : systems_) s->SceneLoaded(*this, *active_);
    Wake(*active_);
}

Scene& Runtime::NewScene(const std::string& name, int buildIndex) {
    // Switches at once and shrinks live_ through TearDown, so it must not be called from a
    // component's frame call; RequestScene defers the switch to a point where no dispatch is
    // running.
    ReplaceScene(std::make_unique<Scene>(name, buildIndex));
    return *active_;
}

// The last request before the switch wins; an earlier one is discarded unbuilt.
void Runtime::RequestScene(std::function<std::unique_ptr<Scene>()> build) { requested_ = std::move(build); }

// Moves the whole tree the object belongs to, not just the object. Nothing happens if that tree is
// already persistent or has no scene.
void Runtime::DontDestroyOnLoad(GameObject& go) {
    Transform* root = go.transform().root();
    GameObject& r = root->gameObject();
    if (r.scene() == persistent_.get() || !r.scene()) return;
    r.scene()->MoveRootTo(&r, *persistent_);
}

GameObject* Runtime::Find(std::string_view path) {
    if (GameObject* g = active_->Find(path)) return g;
    return persistent_->Find(path);
}

void Runtime::TearDown(Scene& scene) {
    // Everything in the scene gets OnDisable then OnDestroy, as if destroyed together.
    std::vector<GameObject*> all;
    // A copy of the pointers, so callbacks that change the scene's object list do not disturb the
    // loops below.
    for (auto& go : scene.objects()) all.push_back(go.get());
    for (GameObject* go : all) {
        go->destroyed_ = true;
        for (auto& c : go->components_) {
            // The flag is cleared first so OnDisable cannot run twice. This pass covers the entire
            // scene before the first OnDestroy, so no component is destroyed while another still
            // counts as on.
            if (c->effectiveOn_) {
                c->effectiveOn_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* go : all) {
        for (auto& c : go->components_) {
            c->destroying_ = true;
            routines_.StopAll(*c);
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
        go->activeInHierarchy_ = false;
    }
    // SweepDestroyed below may free these components, so their pointers leave the lists first.
    auto gone = [](Component* c) { return c->destroying_; };
    live_.erase(std::remove_if(live_.begin(), live_.end(), gone), live_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), gone), pending_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone), startQueue_.end());
    scene.running_ = false;
    scene.SweepDestroyed();
}

// ---- destruction ----

void Runtime::Destroy(GameObject* go, float delay) {
    // Only the id is queued, so a target that dies earlier, or is queued twice, is simply skipped
    // when its turn comes. Delays count in scaled time and stand still while the time scale is 0.
    if (!go) return;
    if (delay > 0)
        destroyLater_.push_back({clock_.scaledUs + toUs(delay), go->id(), true});
    else
        destroyQueue_.push_back(go->id());
}

void Runtime::Destroy(Component* c, float delay) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroy: a Transform cannot be removed from \"" + c->name() + "\"; destroy the object instead");
        return;
    }
    if (delay > 0)
        destroyLater_.push_back({clock_.scaledUs + toUs(delay), c->id(), false});
    else
        destroyComps_.push_back(c->id());
}

void Runtime::DestroyNow(GameObject* go) {
    if (go->destroyed_) return;
    std::vector<GameObject*> subtree{go};
    // Collects the subtree breadth first; the vector grows as it is read, hence the index instead
    // of an iterator.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* ch : subtree[i]->transform().children()) subtree.push_back(&ch->gameObject());
    for (GameObject* g : subtree) {
        // Switches off the entire subtree before anything in it is marked destroyed, the same two
        // passes as in TearDown.
        for (auto& c : g->components_)
            if (c->effectiveOn_) {
                c->effectiveOn_ = false;
                c->OnDisable();
            }
    }
    for (GameObject* g : subtree) {
        // Only marks the object; its memory stays until the scene is swept, so pointers held in
        // this frame's lists remain valid until they are purged.
        g->destroyed_ = true;
        g->activeInHierarchy_ = false;
        for (auto& c : g->components_) {
            c->destroying_ = true;
            routines_.StopAll(*c);
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Detach the subtree's root from its parent so the survivors never see it again.
    if (Transform* p = go->transform().parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &go->transform()), sib.end());
        go->transform().parent_ = nullptr;
    }
}

void Runtime::ProcessDestroyQueue() {
    // Timed destructions that fell due.
    if (!destroyLater_.empty()) {
        for (auto it = destroyLater_.begin(); it != destroyLater_.end();) {
            // A delay of 2 s requested at scaled time 5 s is due at 7000000, and is carried out in
            // the first frame whose scaled clock reaches that.
            if (it->dueUs <= clock_.scaledUs) {
                (it->isObject ? destroyQueue_ : destroyComps_).push_back(it->target);
                it = destroyLater_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (destroyQueue_.empty() && destroyComps_.empty()) return;
    std::vector<Scene*> touched;
    bool singleComponents = false;
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !destroyComps_.empty()) {
        std::vector<ObjectId> objs, comps;
        // Working on swapped-out lists lets OnDisable and OnDestroy queue more without changing
        // what is being iterated.
        objs.swap(destroyQueue_);
        comps.swap(destroyComps_);
        for (ObjectId id : comps) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c || c->destroying_) continue;
            singleComponents = true;
            if (c->effectiveOn_) {
                c->effectiveOn_ = false;
                c->OnDisable();
            }
            c->destroying_ = true;
            routines_.StopAll(*c);
            if (c->awoken_) c->OnDestroy();
        }
        for (ObjectId id : objs) {
            auto* go = static_cast<GameObject*>(Object::Resolve(id));
            // Already destroyed means a duplicate request, or an object that went with its
            // parent's subtree earlier in this loop.
            if (!go || go->destroyed_) continue;
            DestroyNow(go);
            if (Scene* s = go->scene()) {
                if (std::find(touched.begin(), touched.end(), s) == touched.end()) touched.push_back(s);
            }
        }
    }
    // Must precede both the component removal and the sweep below, which free what these pointers
    // refer to.
    auto gone = [](Component* c) { return c->destroying_; };
    live_.erase(std::remove_if(live_.begin(), live_.end(), gone), live_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), gone), pending_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone), startQueue_.end());
    // Single components leave their objects now.
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!singleComponents) break;
        for (auto& go : s->objects()) {
            auto& cs = go->components_;
            // Destroyed objects are left out here, because the sweep removes them together with
            // their components.
            if (std::any_of(cs.begin(), cs.end(), [](auto& c) { return c->destroying_; }) && !go->destroyed_)
                cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroying_; }), cs.end());
        }
    }
    for (Scene* s : touched) s->SweepDestroyed();
}

}  // namespace st
