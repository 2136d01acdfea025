/*
 * Schedules component methods by name and checks in which frame, in what order and whether they
 * run. The component notes each call in a list, with the frame number for Ping and Pong, and the
 * tests step virtual time at 60 frames a second before reading it. Names resolve through the
 * methods registered for the type, so a method has to be registered before it can be invoked.
 */
#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class Clocked : public Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void Pong() { calls.push_back("Pong@" + std::to_string(Time::frameCount())); }
    void Chain() {
        calls.push_back("Chain");
        Invoke("Pong", 0);  // scheduled from inside the pass: runs next frame
    }
    void Takes(int) {}
};
ST_COMPONENT(Clocked) {
    t.Method("Ping", &Clocked::Ping);
    t.Method("Pong", &Clocked::Pong);
    t.Method("Chain", &Clocked::Chain);
    t.Method("Takes", &Clocked::Takes);
}

class Invocations : public test::TestWorld {
protected:
    Clocked* c = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        c = Make("clock")->AddComponent<Clocked>();
    }
};

TEST_F(Invocations, RunsAfterItsDelayInScaledTime) {
    c->Invoke("Ping", 0.5f);
    EXPECT_TRUE(c->IsInvoking("Ping"));
    rt->StepFrames(29);
    EXPECT_TRUE(c->calls.empty());
    rt->StepFrames(1);  // frame 30 ends at 0.5 s
    EXPECT_EQ(c->calls, (std::vector<std::string>{"Ping@30"}));
    EXPECT_FALSE(c->IsInvoking("Ping"));
}

TEST_F(Invocations, KeepRunningOnInactiveObjectsAndDisabledComponents) {
    c->Invoke("Ping", 0.1f);
    c->SetEnabled(false);
    c->gameObject().SetActive(false);
    rt->StepSeconds(0.2f);
    EXPECT_EQ(c->calls.size(), 1u);
}

TEST_F(Invocations, SeveralOfOneNameAllRunAndCancelByNameTakesThemAll) {
    c->Invoke("Ping", 0.1f);
    c->Invoke("Ping", 0.2f);
    c->Invoke("Pong", 0.3f);
    // 0.15 s is past the first Ping only; the one due at 0.2 s is still waiting when the next is
    // added, so the cancel has two to remove.
    rt->StepSeconds(0.15f);
    EXPECT_EQ(c->calls.size(), 1u);
    c->Invoke("Ping", 0.5f);
    c->CancelInvoke("Ping");
    EXPECT_FALSE(c->IsInvoking("Ping"));
    EXPECT_TRUE(c->IsInvoking("Pong"));
    EXPECT_TRUE(c->IsInvoking());
    rt->StepSeconds(1);
    ASSERT_EQ(c->calls.size(), 2u);
    EXPECT_EQ(c->calls[1].rfind("Pong", 0), 0u);
}

TEST_F(Invocations, DueCallsRunByDueTimeThenBySchedulingOrder) {
    // Pong and Chain share a due time, so the order of these calls decides between them, while
    // Ping comes first by its shorter delay.
    c->Invoke("Pong", 0.1f);
    c->Invoke("Ping", 0.05f);
    c->Invoke("Chain", 0.1f);
    rt->StepSeconds(0.1f);
    ASSERT_EQ(c->calls.size(), 3u);
    EXPECT_EQ(c->calls[0].substr(0, 4), "Ping");
    EXPECT_EQ(c->calls[1].substr(0, 4), "Pong");
    EXPECT_EQ(c->calls[2], "Chain");
    rt->Step();
    ASSERT_EQ(c->calls.size(), 4u);  // the zero-delay call made by Chain ran one frame later
    EXPECT_EQ(c->calls[3].substr(0, 4), "Pong");
}

TEST_F(Invocations, TimeScaleZeroHoldsThemAndDestroyDropsThem) {
    c->Invoke("Ping", 0.1f);
    Time::SetTimeScale(0);
    // This second passes in unscaled time only. The delay is measured on the scaled clock, which
    // stands still, so all of the 0.1 s is left afterwards.
    rt->StepSeconds(1);
    EXPECT_TRUE(c->calls.empty());
    Time::SetTimeScale(1);
    rt->StepSeconds(0.2f);
    EXPECT_EQ(c->calls.size(), 1u);

    c->Invoke("Ping", 0.1f);
    rt->Destroy(c);
    rt->StepSeconds(0.5f);  // nothing to call: no crash, no call
    EXPECT_EQ(rt->invoker().pending(), 0u);
}

TEST_F(Invocations, RepeatingAndUnknownNames) {
    c->InvokeRepeating("Ping", 0.1f, 0.25f);
    rt->StepSeconds(0.61f);  // 0.1, 0.35, 0.6
    EXPECT_EQ(c->calls.size(), 3u);
    // Without a name it cancels everything on the component, including the repeat that would next
    // be due at 0.85 s.
    c->CancelInvoke();
    rt->StepSeconds(1);
    EXPECT_EQ(c->calls.size(), 3u);

    c->Invoke("NoSuchMethod", 0.1f);
    c->Invoke("Takes", 0.1f);  // needs an argument: cannot be invoked by name
    // The name is looked up during Invoke, so the error is logged without a step and nothing is
    // queued.
    EXPECT_TRUE(Log::Contains("Invoke: Clocked has no method \"NoSuchMethod\""));
    EXPECT_TRUE(Log::Contains("Invoke: Clocked has no method \"Takes\""));
    EXPECT_FALSE(c->IsInvoking());
}

}  // namespace
}  // namespace st
