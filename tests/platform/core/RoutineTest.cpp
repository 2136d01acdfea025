/*
 * Starts coroutines on a component and checks when they resume and what ends them. Each routine
 * logs after its wait, mostly with the frame number, so the log shows both order and timing. The
 * tests step virtual frames, 60 a second unless a length is given, and change the time scale or
 * the state of the object between steps.
 */
#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class Waiter : public Component {
public:
    std::vector<std::string> log;
    Routine Scaled(float s) {
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame" + std::to_string(Time::frameCount()));
        }
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        // Records whether the routine resumed inside the fixed step or at some other point of the
        // frame.
        log.push_back(Time::inFixedTimeStep() ? "fixed(in step)" : "fixed");
    }
};
ST_COMPONENT(Waiter) {}

class Routines : public test::TestWorld {
protected:
    Waiter* w = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        w = Make("w")->AddComponent<Waiter>();
    }
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenResumeWhenDue) {
    w->StartCoroutine(w->Scaled(0.5f));
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
    rt->StepFrames(30);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "scaled@30"}));
}

TEST_F(Routines, ScaledWaitsStopAtTimeScaleZeroRealTimeWaitsGoOn) {
    Time::SetTimeScale(0);
    w->StartCoroutine(w->Scaled(0.5f));
    w->StartCoroutine(w->Real(0.5f));
    // These 2 s are 120 frames, and the real-time wait ends at frame 30. The scaled wait has not
    // moved, so once the scale is back at 1 it needs another 30 frames and ends at frame 150.
    rt->StepSeconds(2);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "real@30"}));
    Time::SetTimeScale(1);
    rt->StepSeconds(0.5f);
    EXPECT_EQ(w->log.back(), "scaled@150");
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedButNotWhenDisabled) {
    w->StartCoroutine(w->Frames(10));
    rt->StepFrames(2);
    w->SetEnabled(false);
    rt->StepFrames(1);
    EXPECT_EQ(w->log.size(), 3u);
    w->gameObject().SetActive(false);
    // Reactivating does not bring the routine back: the log stays at the three entries from two
    // enabled frames and one disabled frame.
    w->gameObject().SetActive(true);
    rt->StepFrames(3);
    EXPECT_EQ(w->log.size(), 3u);
    EXPECT_EQ(rt->routines().count(), 0u);
}

TEST_F(Routines, StopByHandleOrAllAndOnDestroy) {
    RoutineHandle h = w->StartCoroutine(w->Frames(10));
    w->StartCoroutine(w->Scaled(1));
    // The routine is stopped before its first wait ends, so it leaves nothing in the log and the
    // other routine runs on alone.
    w->StopCoroutine(h);
    rt->StepSeconds(2);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "scaled@60"}));

    w->StartCoroutine(w->Frames(10));
    w->StopAllCoroutines();
    rt->StepFrames(2);
    EXPECT_EQ(w->log.size(), 2u);

    w->StartCoroutine(w->Frames(10));
    rt->Destroy(&w->gameObject());
    rt->StepFrames(3);
    EXPECT_EQ(rt->routines().count(), 0u);
}

TEST_F(Routines, NextFrameAndFixedUpdateWaits) {
    w->StartCoroutine(w->Frames(2));
    w->StartCoroutine(w->Fixed());
    rt->Step(20000);
    rt->Step(20000);
    // The fixed wait was started second but resumes first, because the fixed step comes before the
    // frame waits are resumed.
    EXPECT_EQ(w->log, (std::vector<std::string>{"fixed(in step)", "frame1", "frame2"}));
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    w->gameObject().SetActive(false);
    // The returned handle tests false when the routine was refused.
    EXPECT_FALSE(w->StartCoroutine(w->Frames(1)));
    EXPECT_TRUE(Log::Contains("routine not started"));
}

}  // namespace
}  // namespace st
