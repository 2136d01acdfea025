/*
 * Records lifecycle calls in one shared event list and compares it with the exact sequence
 * expected. Components append to the list as the runtime calls them, while the tests create,
 * enable, reparent or destroy objects and step frames in between. Awake and OnEnable come as soon
 * as a component is live and enabled, and Start waits for the next frame. Because whole lists are
 * compared, an extra call fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.h"
#include "support/TestWorld.h"

namespace st {
namespace {
using test::Events;

// Records every lifecycle call as "<label>.<call>".
class Recorder : public Component {
public:
    // On a live object Awake runs inside AddComponent, so the label has to arrive through the
    // constructor to appear in the first events.
    explicit Recorder(std::string l = "") : label(std::move(l)) {}
    std::string label;
    void Awake() override { Events().push_back(label + ".Awake"); }
    void OnEnable() override { Events().push_back(label + ".OnEnable"); }
    void Start() override { Events().push_back(label + ".Start"); }
    void FixedUpdate() override { if (logFixed) Events().push_back(label + ".FixedUpdate"); }
    void Update() override { Events().push_back(label + ".Update"); }
    void LateUpdate() override { if (logLate) Events().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Events().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Events().push_back(label + ".OnDestroy"); }
    // Off by default, so that the expected lists stay short and don't depend on how many fixed
    // steps fall into a frame.
    bool logFixed = false;
    bool logLate = false;
};
class EarlyRecorder : public Recorder {
public:
    using Recorder::Recorder;
};  // registered with a lower execution order

// Spawns a new recorder from its Update, once.
class Spawner : public Component {
public:
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        GameObject* go = gameObject().scene()->CreateObject("spawned");
        // LateUpdate logging is switched on here to prove that the new component gets no
        // LateUpdate in the frame that spawned it.
        go->AddComponent<Recorder>("spawned")->logLate = true;
    }
};

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

ST_COMPONENT(Recorder) { t.Field("label", &Recorder::label); }
// A lower order puts Start and Update ahead of components with a higher one. Awake does not follow
// it: in the scene load test a wakes before b, yet b starts first.
ST_COMPONENT(EarlyRecorder) { t.Base<Recorder>().Order(-10); }
ST_COMPONENT(Spawner) {}
ST_COMPONENT(Thrower) {}

class Lifecycle : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The list is shared between tests, so events left by an earlier one would break the exact
        // comparisons.
        Events().clear();
    }
    Recorder* Add(GameObject* go, const std::string& label) { return go->AddComponent<Recorder>(label); }
};

TEST_F(Lifecycle, LiveObjectWakesAtOnceAndStartsNextFrame) {
    GameObject* a = Make("a");
    Add(a, "a");
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    rt->Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, SceneLoadWakesEverythingBeforeAnyStartAndStartsByExecutionOrder) {
    auto s = std::make_unique<Scene>("built", 7);
    GameObject* a = s->CreateObject("a");
    GameObject* b = s->CreateObject("b");
    auto* ra = a->AddComponent<Recorder>();
    // Setting the label after AddComponent works here because the scene is not running, so Awake
    // has not been called yet.
    ra->label = "a";
    auto* rb = b->AddComponent<EarlyRecorder>();
    rb->label = "b";
    EXPECT_TRUE(Events().empty());  // nothing runs in a scene that is not running yet
    rt->ReplaceScene(std::move(s));
    rt->Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "b.Start",
                                                  "a.Start", "b.Update", "a.Update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenActivatedAndStartsTheFrameAfter) {
    GameObject* a = Make("a");
    a->SetActive(false);
    // The child is active itself, but its inactive parent holds back Awake and OnEnable until the
    // parent is activated.
    GameObject* child = Make("child", a);
    Add(child, "child");
    rt->Step();
    EXPECT_TRUE(Events().empty());
    a->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    Events().clear();
    rt->Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"child.Start", "child.Update"}));
    Events().clear();
    a->SetActive(false);
    // The step shows that no Update follows once OnDisable has been called.
    rt->Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"child.OnDisable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButWaitsForEnableToStart) {
    GameObject* a = Make("a");
    a->SetActive(false);
    Recorder* r = Add(a, "a");
    // The component must be disabled while its object is still inactive. On a live object
    // AddComponent would already have called OnEnable.
    r->SetEnabled(false);
    a->SetActive(true);
    rt->Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake"}));
    r->SetEnabled(true);
    rt->Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, ObjectsCreatedInAPhaseJoinFromTheNextPhase) {
    Make("spawner")->AddComponent<Spawner>();
    rt->Step();  // Start of the spawner, then its Update spawns
    EXPECT_EQ(Events(), (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}));
    Events().clear();
    rt->Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

TEST_F(Lifecycle, FrameOrderWithinOneFrame) {
    GameObject* a = Make("a");
    Recorder* r = Add(a, "a");
    r->logFixed = r->logLate = true;
    // The argument is in microseconds: 20000 is 0.02 s, the length of one fixed step. Start comes
    // before the first FixedUpdate.
    rt->Step(20000);  // exactly one fixed step
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                                  "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoNull) {
    GameObject* a = Make("a");
    Add(a, "a");
    GameObject* child = Make("child", a);
    Recorder* rc = Add(child, "child");
    // Refs are taken because the raw pointers can't be used to ask whether an object still exists
    // once it is gone.
    Ref<GameObject> ra = a;
    Ref<Recorder> rrc = rc;
    rt->Step();
    Events().clear();
    rt->Destroy(a);
    EXPECT_TRUE(ra);  // still there until the frame ends
    // Both objects still get their Update in this frame. Then the whole tree is disabled, parent
    // first, before the first OnDestroy, so an OnDestroy never runs while another part of the tree
    // is still enabled.
    rt->Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rrc);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Update", "child.Update", "a.OnDisable", "child.OnDisable",
                                                  "a.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(rt->activeScene().Find("a"), nullptr);
}

TEST_F(Lifecycle, TimedDestroyAndComponentDestroy) {
    GameObject* a = Make("a");
    Recorder* r = Add(a, "a");
    Ref<Recorder> rr = r;
    Ref<GameObject> ra = a;
    rt->Destroy(r);
    rt->Step();
    EXPECT_FALSE(rr);
    EXPECT_TRUE(ra);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    // The two steps below bracket the delay: after 0.45 s the object still exists, after 0.55 s it
    // is gone.
    rt->Destroy(a, 0.5f);
    rt->StepSeconds(0.45f);
    EXPECT_TRUE(ra);
    rt->StepSeconds(0.1f);
    EXPECT_FALSE(ra);
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    Make("bad")->AddComponent<Thrower>();
    // The throwing object is created first, so an exception that ended the update pass would keep
    // this Update from running. Two frames must give two entries.
    Add(Make("good"), "good");
    rt->StepFrames(2);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "good.Update"), 2);
    EXPECT_TRUE(Log::Contains("exception in Thrower on \"bad\": boom"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = Make("off");
    off->SetActive(false);
    GameObject* a = Make("a");
    Add(a, "a");
    rt->Step();
    Events().clear();
    // OnDisable runs inside SetParent: the event is there without another step. The object itself
    // was never set inactive; only its place in the hierarchy changed.
    a->transform().SetParent(&off->transform());
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_EQ(a->path(), "off/a");
}

}  // namespace
}  // namespace st
