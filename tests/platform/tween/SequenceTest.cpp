/*
 * Runs tween sequences in a test world and checks both where the objects end up and when the
 * callbacks fire. A sequence is put together first and starts with the next step, so each test
 * builds it, steps the world by a known time and then compares positions and the log. The world
 * runs at 60 frames a second, so an event at 0.5 s is logged on frame 30. Entries on the same
 * frame also fix the order in which callbacks run.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Gives each test one object to move, t, and a log that the callbacks write to.
class Sequences : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        t = &Make("obj")->transform();
    }
    // Records what happened, in order, with the frame it happened on.
    std::function<void()> Note(const std::string& what) {
        // Takes the text by value but the fixture by pointer, so the frame number is read when the
        // callback runs, not when it is made.
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
    Transform* t = nullptr;
    std::vector<std::string> log;
};

TEST_F(Sequences, AppendedTweensPlayOneAfterAnotherEachFromWhereTheLastEnded) {
    auto s = Tweens::NewSequence();
    // A countdown digit: in to the centre, then up and away.
    s.Append(Tweens::LocalMove(*t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(*t, {0, 800, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("second")))
        .OnComplete(Note("sequence"));
    // Moved after the sequence was built. The tween must take its start when it begins to play:
    // half way from -400 to 0 is -200.
    t->SetLocalPosition({-400, 0, 0});
    rt->StepSeconds(0.25f);
    EXPECT_NEAR(t->localPosition().x, -200, 1e-2f);
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(t->localPosition().y, 400, 1e-2f);
    // Exactly 0, not nearly: the first tween was finished on its end value before the second
    // began.
    EXPECT_EQ(t->localPosition().x, 0);
    rt->StepSeconds(0.25f);
    EXPECT_EQ(t->localPosition(), Vec3(0, 800, 0));
    // Both fall on frame 60, the last tween's callback before that of the sequence.
    EXPECT_EQ(log, (std::vector<std::string>{"second@60", "sequence@60"}));
    EXPECT_EQ(Tween::RunningCount(), 0u);
}

TEST_F(Sequences, JoinInsertIntervalsAndCallbacksLandWhereTheyShould) {
    GameObject* other = Make("other");
    auto s = Tweens::NewSequence();
    // x runs from 0 to 0.5 s and y, joined to it, from 0 to 0.25 s. The interval then lasts until
    // 1.0 s. z is inserted at 0.75 s and ends at 0.85 s, which is frame 51, so it does not
    // lengthen the whole.
    s.AppendCallback(Note("begin"))
        .Append(Tweens::MoveX(*t, 1, 0.5f).OnComplete(Note("x")))
        .Join(Tweens::MoveY(other->transform(), 1, 0.25f).OnComplete(Note("y")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("after-interval"))
        .InsertCallback(0.25f, Note("inserted"))
        .Insert(0.75f, Tweens::MoveZ(*t, 1, 0.1f).OnComplete(Note("z")));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    rt->StepSeconds(1.0f);
    // A callback at time 0 fires with the first step, on frame 1. Both y and the inserted callback
    // fall on 0.25 s, and the one added first runs first.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "y@15", "inserted@15", "x@30", "z@51", "after-interval@60"}));
}

TEST_F(Sequences, PrependMovesEverythingLater) {
    auto s = Tweens::NewSequence();
    // Each prepend shifts what is already there. x starts at 0, moves to 0.25 s behind y, and then
    // to 0.5 s behind the interval, so y ends at 0.5 s and x at 1.0 s.
    s.Append(Tweens::MoveX(*t, 1, 0.5f).OnComplete(Note("x")))
        .Prepend(Tweens::MoveY(*t, 1, 0.25f).OnComplete(Note("y")))
        .PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    rt->StepSeconds(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"y@30", "x@60"}));
}

TEST_F(Sequences, AFrameThatJumpsOverSeveralStepsPlaysThemAllInOrder) {
    auto s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(*t, 5, 0.05f).OnComplete(Note("a")))
        .AppendCallback(Note("mid"))
        .Append(Tweens::LocalMoveX(*t, -5, 0.05f).OnComplete(Note("b")))
        .Append(Tweens::LocalMoveY(*t, 2, 0.05f).OnComplete(Note("c")));
    // One step of 1/60 s now counts as about 1.67 s, far more than the 0.15 s of the sequence.
    Time::SetTimeScale(100);
    rt->Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "mid@1", "b@1", "c@1"}));
    // The x of -5 shows that the second move was applied after the first and not skipped.
    EXPECT_EQ(t->localPosition(), Vec3(-5, 2, 0));
}

TEST_F(Sequences, LoopingSequencesRestartOrPlayBackwards) {
    // A slam cycle: wind up, slam, rest; over and over.
    auto slam = Tweens::NewSequence();
    // One cycle lasts 0.5 + 0.1 + 0.4 = 1 s with the slam at 0.6 s, so three seconds hold three
    // slams. A loop count of -1 repeats until the sequence is killed.
    slam.Append(Tweens::LocalMoveX(*t, -10, 0.5f))
        .Append(Tweens::LocalMoveX(*t, 0, 0.1f).OnComplete(Note("slam")))
        .AppendInterval(0.4f)
        .SetLoops(-1);
    rt->StepSeconds(3.0f);
    EXPECT_EQ(log.size(), 3u);
    rt->StepSeconds(0.25f);  // a quarter into the fourth wind-up
    // Half the wind-up's time has gone, and a linear move would be at -5. Being past it shows that
    // the default ease starts fast.
    EXPECT_LT(t->localPosition().x, -5);
    slam.Kill();

    Transform& y = Make("yoyo")->transform();
    int steps = 0;
    auto s = Tweens::NewSequence();
    // One pass takes 1 s, from 0 to 1 and on to 3. The second pass runs the same path backwards:
    // at 1.25 s it is half way from 3 to 1, and at 1.75 s half way from 1 to 0.
    s.Append(Tweens::LocalMoveY(y, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(y, 3, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; });
    rt->StepSeconds(1.0f);
    EXPECT_NEAR(y.localPosition().y, 3, 1e-4f);
    rt->StepSeconds(0.25f);
    EXPECT_NEAR(y.localPosition().y, 2, 1e-3f);
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(y.localPosition().y, 0.5f, 1e-3f);
    rt->StepSeconds(0.25f);
    EXPECT_EQ(y.localPosition().y, 0);
    // Each pass counts as one step, the backward one too.
    EXPECT_EQ(steps, 2);
}

TEST_F(Sequences, ARestartedLoopRunsItsCallbacksAgain) {
    auto s = Tweens::NewSequence();
    s.AppendCallback(Note("start")).AppendInterval(0.5f).AppendCallback(Note("end")).SetLoops(3);
    rt->StepSeconds(1.5f);
    // The end of one loop and the start of the next share a frame, with the end first.
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "end@30", "start@30", "end@60", "start@60", "end@90"}));
}

TEST_F(Sequences, TimeScaleZeroHoldsItAndRealTimeSequencesIgnoreThat) {
    Transform& real = Make("real")->transform();
    Tweens::NewSequence().Append(Tweens::MoveX(*t, 1, 1.0f));
    // SetUpdate(true) ties the sequence to unscaled time, which goes on while the time scale is 0.
    Tweens::NewSequence().Append(Tweens::MoveX(real, 1, 1.0f)).SetUpdate(true);
    Time::SetTimeScale(0);
    rt->StepSeconds(1.0f);
    EXPECT_EQ(t->position().x, 0);
    EXPECT_EQ(real.position().x, 1);
}

TEST_F(Sequences, DiesQuietlyWhenEveryTweenInItLostItsTarget) {
    GameObject* go = Make("doomed");
    auto s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(go->transform(), 1, 0.5f))
        .AppendCallback(Note("callback"))
        .Append(Tweens::Scale(go->transform(), 2, 0.5f))
        .OnComplete(Note("complete"));
    rt->StepSeconds(0.25f);
    rt->Destroy(go);
    rt->StepSeconds(1.0f);
    // The callback in the middle does not touch the object, yet it stays silent too, since the
    // sequence dies as a whole.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, KillingOneTargetStopsItsPartAndTheRestPlaysOn) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    auto s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(a->transform(), 1, 0.5f).OnComplete(Note("a")))
        .Join(Tweens::MoveX(b->transform(), 1, 0.5f).OnComplete(Note("b")))
        .OnComplete(Note("done"));
    rt->StepSeconds(0.25f);
    // Killing by target reaches into the running sequence and returns the number of tweens
    // stopped.
    EXPECT_EQ(Tween::Kill(a->transform()), 1);
    const float stopped = a->transform().position().x;
    rt->StepSeconds(0.5f);
    EXPECT_EQ(a->transform().position().x, stopped);
    EXPECT_EQ(b->transform().position().x, 1);
    // The killed tween never reports completion, but the sequence still finishes on time.
    EXPECT_EQ(log, (std::vector<std::string>{"b@30", "done@30"}));
}

TEST_F(Sequences, KillWithCompleteFinishesEverythingAndFiresTheCallbacksOnce) {
    auto s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(*t, 1, 0.5f).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(Tweens::MoveY(*t, 1, 0.5f).OnComplete(Note("b")))
        .OnComplete(Note("done"));
    rt->StepSeconds(0.1f);
    // Passing true jumps to the end. After 0.1 s the world is on frame 6, so all the remaining
    // callbacks run there, in their order on the timeline.
    s.Kill(true);
    EXPECT_EQ(t->position(), Vec3(1, 1, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a@6", "callback@6", "b@6", "done@6"}));
    rt->StepSeconds(1.0f);
    // Still four entries: nothing is left to fire a second time.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Sequences, CallbacksMayKillTheirOwnSequence) {
    auto s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(*t, 1, 0.25f))
        .AppendCallback([&] {
            log.push_back("stop");
            s.Kill();
        })
        .Append(Tweens::MoveY(*t, 1, 0.25f).OnComplete(Note("never")));
    // Each step now covers 1/6 s, so the second one passes 0.25 s and has time left over for the
    // next tween. The kill inside the callback must stop that rest from playing.
    Time::SetTimeScale(10);
    rt->StepSeconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(t->position().y, 0);
}

TEST_F(Sequences, SequencesNestAndMayRunCallbacksAlone) {
    auto inner = Tweens::NewSequence();
    inner.Append(Tweens::MoveX(*t, 1, 0.25f)).AppendCallback(Note("inner"));
    auto outer = Tweens::NewSequence();
    outer.AppendInterval(0.25f).Append(inner).AppendCallback(Note("outer"));
    rt->StepSeconds(0.5f);
    // The inner sequence waits for its place in the outer one. Had it also played by itself, its
    // callback would have run on frame 15.
    EXPECT_EQ(log, (std::vector<std::string>{"inner@30", "outer@30"}));
    EXPECT_EQ(t->position().x, 1);
}

TEST_F(Sequences, ChangesAfterTheStartAndMisusedTweensAreRefusedWithAWarning) {
    auto s = Tweens::NewSequence();
    Tween a = Tweens::MoveX(*t, 1, 0.5f);
    s.Append(a);
    s.Append(a);  // already in a sequence
    // This step starts the sequence, and from here on it takes no more parts.
    rt->Step();
    s.Append(Tweens::MoveY(*t, 1, 0.5f));  // too late
    Tween playing = Tweens::MoveZ(*t, 1, 0.5f);
    rt->Step();
    Tweens::NewSequence().Append(playing);  // already playing on its own
    a.Kill();                                // belongs to the sequence
    // The three refused appends: a tween that already has a sequence, one added too late and one
    // already playing.
    EXPECT_EQ(Log::Count("sequence:"), 3u);
    EXPECT_EQ(Log::Count("cannot be killed on its own"), 1u);
    // The refused tweens added no time, so only the first append counts.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    rt->StepSeconds(1.0f);
    // x also reached 1, so the refused Kill did not stop the tween inside the sequence.
    EXPECT_EQ(t->position(), Vec3(1, 1, 1));  // the refused MoveY still played by itself
}

TEST_F(Sequences, CountdownGoStepScalesWhileItsTextFadesThenHidesThePanel) {
    // The "go" graphic grows to twice its size while its text fades; the fade's end hides the panel.
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = Make("Countdown", canvas);
    GameObject* go = Make("Go", panel);
    go->AddComponent<RectTransform>();
    Text* text = Make("Label", go)->AddComponent<Text>();
    auto s = Tweens::NewSequence();
    // Both tweens end on the same frame, and the fade's callback hides the panel, the parent of
    // the scaled object, in that frame. The scale must still reach exactly 2.
    s.Append(Tweens::Scale(go->transform(), 2, 0.5f))
        .Join(Tweens::Fade(*text, 0, 0.5f).OnComplete([&] { panel->SetActive(false); }));
    rt->StepSeconds(0.25f);
    EXPECT_GT(text->alpha(), 0);
    EXPECT_TRUE(panel->activeSelf());
    rt->StepSeconds(0.25f);
    EXPECT_EQ(go->transform().localScale(), Vec3(2));
    EXPECT_EQ(text->alpha(), 0);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace st
