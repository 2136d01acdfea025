/*
 * Exercises the tween engine from the outside: each test makes objects in a TestWorld, starts
 * tweens through Tweens, steps the runtime, then reads back transforms, counters and tween
 * handles. Nothing moves between steps, so an expected value follows from the stepped time, at 60
 * frames to the second, and the ease. Values in mid-flight are compared with a tolerance, while
 * end values are often compared exactly. Callbacks capture locals of the test body by reference,
 * and several tests change the global time scale to separate scaled from real time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Compares axis by axis so that a failure names the component that is off. The tolerance absorbs
// float error in interpolated values; tests that need the exact end value use EXPECT_EQ instead.
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The angle between two orientations, in degrees.
float AngleBetween(const Quat& a, const Quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them. q and -q
    // are the same orientation, hence fabs; rounding can push the result just above 1, where acos
    // would return NaN, hence min.
    const float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    // acos yields half the angle, so it is doubled: a quarter turn against no turn has a dot of
    // about 0.707, acos gives 45 degrees, and the result is 90.
    return glm::degrees(2 * std::acos(d));
}

class Tweening : public test::TestWorld {
protected:
    // Returns a reference into an object held by the world, so it must not be used once that
    // object is destroyed. Repeated calls with the default name make separate objects.
    Transform& Obj(const std::string& name = "obj") { return Make(name)->transform(); }
};

TEST_F(Tweening, ReachesTheEndValueExactlyWhenItsTimeIsUpAndEasesOutQuadOnTheWay) {
    Transform& t = Obj();
    t.SetPosition({1, 2, 3});
    int completions = 0;
    Tweens::Move(t, {11, 2, -7}, 1.0f).OnComplete([&] { ++completions; });
    rt->StepSeconds(0.5f);
    // Out-quad is 1 - (1 - t)^2, which gives 0.75 at t = 0.5, so the object should be at (8.5, 2,
    // -4.5).
    ExpectVec(t.position(), Vec3(1, 2, 3) + 0.75f * Vec3(10, 0, -10));  // out-quad at half time
    // With the 30 frames already run this makes 59, one short of the end, so completion must not
    // have fired yet.
    rt->StepFrames(29);
    EXPECT_EQ(completions, 0);
    rt->Step();  // frame 60 ends at exactly 1 s
    EXPECT_EQ(completions, 1);
    // Compared exactly: the last frame has to land on the end value itself, without interpolation
    // error.
    EXPECT_EQ(t.position(), Vec3(11, 2, -7));
    // Another second shows that completion does not fire twice and that a finished tween leaves
    // the running count.
    rt->StepSeconds(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::RunningCount(), 0u);
}

TEST_F(Tweening, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    Transform& t = Obj();
    Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    rt->StepSeconds(0.25f);
    t.SetLocalPosition({5, 0, 0});  // moved by someone else before the tween starts
    rt->StepSeconds(0.25f);
    // The delay has just run out, so the tween has not moved the object from where the other code
    // put it.
    ExpectVec(t.localPosition(), {5, 0, 0});
    rt->StepSeconds(0.5f);
    // Halfway from 5 to 10. A start value captured when the tween was created would have been 0
    // and would give 5 here.
    ExpectVec(t.localPosition(), {7.5f, 0, 0});
}

TEST_F(Tweening, PerAxisTweensLeaveTheOtherAxesToOtherTweens) {
    Transform& t = Obj();
    Tweens::MoveX(t, 4, 1.0f).SetEase(Ease::Linear);
    // Ends while MoveX is only half done. If either tween wrote the whole position vector, it
    // would overwrite the other one's axis.
    Tweens::MoveY(t, -2, 0.5f).SetEase(Ease::Linear);
    Tweens::ScaleZ(t, 3, 1.0f);
    rt->StepSeconds(1.0f);
    ExpectVec(t.position(), {4, -2, 0});
    ExpectVec(t.localScale(), {1, 1, 3});
}

TEST_F(Tweening, LocalTweensWorkInTheParentsSpaceAndWorldTweensInTheWorld) {
    Transform& parent = Obj("parent");
    parent.SetPosition({100, 0, 0});
    parent.SetLocalScale(Vec3(2));
    Transform& child = Make("child", &parent.gameObject())->transform();
    Tweens::LocalMove(child, {1, 0, 0}, 0.5f);
    rt->StepSeconds(0.5f);
    // The parent scales by 2 and sits at x = 100, so local x = 1 becomes 100 + 2 * 1 = 102.
    ExpectVec(child.position(), {102, 0, 0});
    Tweens::Move(child, {0, 5, 0}, 0.5f);
    rt->StepSeconds(0.5f);
    ExpectVec(child.position(), {0, 5, 0});
    // The world target taken back into the parent's space: (0 - 100) / 2 = -50 and 5 / 2 = 2.5.
    ExpectVec(child.localPosition(), {-50, 2.5f, 0});
}

TEST_F(Tweening, FastRotationTurnsTheShortWayAndBeyond360SpinsThePlainAngles) {
    Transform& a = Obj("a");
    a.SetEulerAngles({0, 350, 0});
    // From 350 to 10 is 20 degrees the short way and 340 the long way, so the midpoint tells them
    // apart: 0 against 180.
    Tweens::Rotate(a, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Transform& b = Obj("b");
    Tweens::LocalRotate(b, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(AngleBetween(a.rotation(), EulerToQuat({0, 0, 0})), 0, 0.05f);  // through 0, not 180
    EXPECT_NEAR(AngleBetween(b.localRotation(), EulerToQuat({0, 0, 0})), 0, 0.05f);  // one full turn so far
    // At half time a tween that never turned would also read 0, since 360 and 0 are the same
    // orientation. At 0.75 s the angle is 540, which only a real spin shows as 180.
    rt->StepSeconds(0.25f);
    EXPECT_NEAR(AngleBetween(b.localRotation(), EulerToQuat({0, 180, 0})), 0, 0.05f);  // 540 degrees
    // Runs to 1.25 s, past the end of both tweens, so these are resting orientations; 720 degrees
    // is again the same as 0.
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(AngleBetween(a.rotation(), EulerToQuat({0, 10, 0})), 0, 1e-3f);
    EXPECT_NEAR(AngleBetween(b.localRotation(), EulerToQuat({0, 0, 0})), 0, 1e-3f);
}

TEST_F(Tweening, OutBackOvershootsThenSettlesOnTheTargetRotation) {
    Transform& t = Obj();
    Tweens::LocalRotate(t, {0, 0, 30}, 1.0f).SetEase(Ease::OutBack);
    float maxZ = 0;
    for (int i = 0; i < 60; ++i) {
        rt->Step();
        // The overshoot peaks somewhere in the middle, so the largest angle is gathered frame by
        // frame.
        maxZ = std::max(maxZ, t.localEulerAngles().z);
    }
    // Asks for at least 1.5 degrees beyond the 30 degree target; an ease that never overshoots
    // would stop at 30.
    EXPECT_GT(maxZ, 31.5f);
    EXPECT_NEAR(t.localEulerAngles().z, 30, 1e-3f);
}

TEST_F(Tweening, LookAtEndsFacingThePoint) {
    Transform& t = Obj();
    t.SetPosition({0, 0, 0});
    Tweens::LookAt(t, {10, 0, 10}, 0.5f);
    rt->StepSeconds(0.5f);
    // The point lies at equal x and z from the origin, so forward should be about (0.707, 0,
    // 0.707).
    ExpectVec(t.forward(), glm::normalize(Vec3(1, 0, 1)));
}

TEST_F(Tweening, TimeScaleZeroStopsScaledTweensWhileRealTimeOnesPlayOn) {
    Transform& scaled = Obj("scaled");
    Transform& real = Obj("real");
    Tweens::MoveX(scaled, 1, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveX(real, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    rt->StepSeconds(0.25f);
    // From here scaled time stands still while the stepped real time goes on, which is what
    // SetUpdate(true) makes a tween follow.
    Time::SetTimeScale(0);
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(scaled.position().x, 0.25f, 1e-4f);
    EXPECT_NEAR(real.position().x, 0.75f, 1e-4f);
    Time::SetTimeScale(2);
    rt->StepSeconds(0.25f);
    // Scaled time adds up to 0.25 + 0 + 0.25 * 2 = 0.75 s. The real-time tween has seen 0.25 + 0.5
    // + 0.25 = 1 s and is done.
    EXPECT_NEAR(scaled.position().x, 0.75f, 1e-4f);
    EXPECT_NEAR(real.position().x, 1.0f, 1e-4f);
}

TEST_F(Tweening, LoopsRestartOrYoyoAndReportEachStep) {
    struct Case {
        LoopType type;
        float inSecondLoop;  // 0.1 s into the second loop
        float atEnd;
    };
    // 0.1 s into a 0.5 s loop is a fifth of the way, or 0.4 of 2. Restart is then at 0.4 and Yoyo,
    // on its way back, at 2 - 0.4 = 1.6. After four loops Yoyo has come back twice and rests at 0.
    for (const Case& k : {Case{LoopType::Restart, 0.4f, 2.0f}, Case{LoopType::Yoyo, 1.6f, 0.0f}}) {
        // A new object for each case, so the second starts at 0 and not where the first ended.
        Transform& t = Obj();
        int steps = 0, completes = 0;
        Tweens::LocalMoveX(t, 2, 0.5f)
            .SetLoops(4, k.type)
            .SetEase(Ease::Linear)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        rt->StepSeconds(0.6f);
        EXPECT_NEAR(t.localPosition().x, k.inSecondLoop, 1e-3f);
        EXPECT_EQ(steps, 1);
        // Brings the time to 2.1 s, just past the 4 * 0.5 = 2 s total, so rounding cannot leave
        // the last loop open.
        rt->StepSeconds(1.5f);
        EXPECT_EQ(steps, 4);
        EXPECT_EQ(completes, 1);
        EXPECT_FLOAT_EQ(t.localPosition().x, k.atEnd);
    }
}

TEST_F(Tweening, InfiniteLoopsNeverCompleteUntilKilled) {
    Transform& t = Obj();
    int completes = 0;
    Tween tw = Tweens::LocalMoveY(t, 1, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // An endless tween has no total length and reports -1 in its place.
    EXPECT_EQ(tw.Duration(), -1);
    rt->StepSeconds(10);
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(completes, 0);
    // A plain Kill ends the tween without completing it, so OnComplete stays silent both now and
    // on the next step.
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
    rt->Step();
    EXPECT_EQ(completes, 0);
}

TEST_F(Tweening, HugeTimeScaleStillPlaysEveryLoopOfAShortTween) {
    Transform& t = Obj();
    int steps = 0;
    // 30 loops of 0.01 s need 0.3 s, which fits in the 0.333 s that a frame is capped at.
    // Unscaled, a single frame would cover only the first loop.
    Tweens::LocalMoveX(t, 1, 0.01f).SetLoops(30).OnStepComplete([&] { ++steps; });
    Time::SetTimeScale(100);
    rt->Step();  // one capped frame of 0.333 s covers every loop
    // Each loop must be reported on its own even though all of them pass within one step.
    EXPECT_EQ(steps, 30);
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
}

TEST_F(Tweening, KillByTargetReachesTweensOfTheComponentAndOfItsObject) {
    Transform& t = Obj();
    Transform& other = Obj("other");
    int completes = 0;
    Tweens::MoveX(t, 5, 1.0f).OnComplete([&] { ++completes; });
    Tweens::ScaleY(t, 5, 1.0f).OnComplete([&] { ++completes; });
    Tweens::MoveX(other, 5, 1.0f);
    rt->StepSeconds(0.1f);
    EXPECT_TRUE(Tween::IsTweening(t));
    // The tweens were started on the Transform but are found through its GameObject. The returned
    // count is 2 because the tween on the other object does not match.
    EXPECT_EQ(Tween::Kill(t.gameObject()), 2);
    EXPECT_FALSE(Tween::IsTweening(t));
    const Vec3 stopped = t.position();
    rt->StepSeconds(1);
    EXPECT_EQ(t.position(), stopped);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(other.position().x, 5);

    Tweens::MoveX(t, 9, 1.0f).OnComplete([&] { ++completes; });
    rt->Step();
    // Killing with complete set jumps to the end value and fires OnComplete before returning, so
    // both can be checked without another step.
    EXPECT_EQ(Tween::Kill(t, /*complete=*/true), 1);
    EXPECT_EQ(t.position().x, 9);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweening, DestroyingTheTargetMidTweenKillsItQuietly) {
    GameObject* go = Make("doomed");
    Transform& t = go->transform();
    bool called = false;
    Tween tw = Tweens::LocalMove(t, {1, 1, 1}, 1.0f).OnComplete([&] { called = true; }).OnUpdate([&] {
        // Fails if an update still runs once the target's id no longer resolves, that is, after
        // the object was destroyed.
        EXPECT_NE(Object::Resolve(t.id()), nullptr);
    });
    rt->StepSeconds(0.2f);
    rt->Destroy(go);
    rt->StepSeconds(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(Tween::RunningCount(), 0u);
}

TEST_F(Tweening, CallbacksMayKillAndCreateTweensAndNewOnesStartNextFrame) {
    Transform& a = Obj("a");
    Transform& b = Obj("b");
    Transform& c = Obj("c");
    Tween victim = Tweens::MoveX(b, 100, 1.0f);
    int64_t startedAt = -1;
    // This callback runs while tweens are being updated, so killing and creating inside it changes
    // the set of tweens being played.
    Tweens::MoveX(a, 1, 0.1f).OnComplete([&] {
        victim.Kill();
        Tween::Kill(a);  // itself, already done: harmless
        // OnStart runs in a later frame, after the outer callback has returned. It still refers to
        // startedAt in the test body, which is alive until the test ends.
        Tweens::MoveX(c, 1, 1.0f).SetEase(Ease::Linear).OnStart([&] { startedAt = Time::frameCount(); });
    });
    rt->StepSeconds(0.1f);
    const int64_t completedAt = Time::frameCount();
    // The new tween must not play in the frame that created it, so c has not moved.
    EXPECT_EQ(c.position().x, 0);
    const float bStopped = b.position().x;
    rt->Step();
    EXPECT_EQ(startedAt, completedAt + 1);
    // The first frame of the new tween advances it by a whole frame: 1/60 of one unit at linear
    // speed.
    EXPECT_NEAR(c.position().x, 1.0f / 60, 1e-4f);
    rt->StepSeconds(0.5f);
    EXPECT_EQ(b.position().x, bStopped);
}

TEST_F(Tweening, PauseHoldsRestartReplaysFromTheFirstStartValue) {
    Transform& t = Obj();
    Tween tw = Tweens::LocalMoveX(t, 10, 1.0f).SetEase(Ease::Linear);
    rt->StepSeconds(0.5f);
    tw.Pause();
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(t.localPosition().x, 5, 1e-3f);
    EXPECT_FALSE(tw.IsPlaying());
    // Writes the first start value back at once, without a step, and also lifts the pause.
    tw.Restart();
    EXPECT_EQ(t.localPosition().x, 0);
    rt->StepSeconds(0.25f);
    EXPECT_NEAR(t.localPosition().x, 2.5f, 1e-3f);
    // Elapsed counts from the restart; the 0.5 s played before it is dropped.
    EXPECT_NEAR(tw.Elapsed(), 0.25f, 1e-4f);
}

TEST_F(Tweening, RelativeEndIsAnOffsetFromTheStart) {
    Transform& t = Obj();
    t.SetLocalPosition({1, 1, 1});
    Tweens::LocalMove(t, {0, 2, 0}, 0.5f).SetRelative();
    rt->StepSeconds(0.5f);
    // The end is start plus offset: (1, 1, 1) + (0, 2, 0).
    ExpectVec(t.localPosition(), {1, 3, 1});
}

TEST_F(Tweening, PathVisitsEveryWaypointAndReportsEachPointInOrder) {
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        Transform& t = Obj();
        t.SetPosition({0, 0, 0});
        const std::vector<Vec3> wps{{10, 0, 0}, {10, 10, 0}, {0, 10, 5}};
        std::vector<int> reported;
        std::vector<Vec3> where;
        Tweens::Path(t, wps, 3.0f, type).SetEase(Ease::Linear).OnWaypointChange([&](int i) {
            reported.push_back(i);
            where.push_back(t.position());
        });
        rt->StepSeconds(3.0f);
        // Index 0 stands for the starting point, so three waypoints give four reports.
        EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(t.position(), wps.back());
        // Each point was reported on the frame the path reached it (within a frame's travel).
        const float perFrame = (type == PathType::Linear ? 10 + 10 + std::sqrt(125.0f) : 40.0f) / 180;
        // Report i belongs to waypoint i - 1 because report 0 is the start. The linear path is 10
        // + 10 + 11.18 = 31.18 units over 180 frames, so a report may lag by up to 0.173 units;
        // the curve uses 40 units instead, or 0.222.
        for (size_t i = 1; i < where.size(); ++i) EXPECT_LT(glm::length(where[i] - wps[i - 1]), perFrame) << i;
    }
}

TEST_F(Tweening, LinearPathMovesAtConstantSpeed) {
    Transform& t = Obj();
    Tweens::LocalPath(t, {{1, 0, 0}, {1, 3, 0}}, 1.0f).SetEase(Ease::Linear);  // 4 units long
    rt->StepSeconds(0.5f);
    // Half of the 4 units is 2: one along x, then one up. Giving each segment equal time would
    // leave the object at the corner, (1, 0, 0).
    ExpectVec(t.localPosition(), {1, 1, 0});
}

TEST_F(Tweening, ShakeStaysWithinItsStrengthFadesOutAndEndsWhereItStarted) {
    Transform& t = Obj();
    t.SetLocalPosition({3, 4, 5});
    Tweens::ShakePosition(t, 1.0f, 0.5f, 20, 90);
    float early = 0, late = 0;
    // Stops one frame before the end so that the landing can be checked separately.
    for (int i = 0; i < 59; ++i) {
        rt->Step();
        const float off = glm::length(t.localPosition() - Vec3(3, 4, 5));
        EXPECT_LE(off, 0.5f + 1e-5f);
        // The first 20 frames must come close to full strength, and the second half must stay
        // clearly below it, which shows the fade.
        if (i < 20) early = std::max(early, off);
        if (i >= 30) late = std::max(late, off);
    }
    EXPECT_GT(early, 0.4f);
    EXPECT_LT(late, 0.3f);
    rt->Step();
    // Exact, so a shake leaves no drift behind.
    EXPECT_EQ(t.localPosition(), Vec3(3, 4, 5));
}

TEST_F(Tweening, ShakeMovesOnlyTheAxesWithStrength) {
    Transform& t = Obj();
    Tweens::ShakePosition(t, 0.125f, Vec3(0, 0.05f, 0), 10, 90);  // a gear-change jolt
    bool moved = false;
    // 0.125 s is 7.5 frames, so the eighth step finishes the shake.
    for (int i = 0; i < 8; ++i) {
        rt->Step();
        EXPECT_EQ(t.localPosition().x, 0);
        EXPECT_EQ(t.localPosition().z, 0);
        // A shake may cross zero on some frame, so one frame with an offset is enough.
        moved = moved || t.localPosition().y != 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(t.localPosition(), Vec3(0));
}

TEST_F(Tweening, ShakeIsTheSameForTheSameSeed) {
    auto run = [](uint64_t seed) {
        Runtime own(RuntimeOptions{.seed = seed});
        Transform& t = own.NewScene("shake").CreateObject("obj")->transform();
        Tweens::ShakePosition(t, 0.5f, 1.0f);
        std::vector<Vec3> trace;
        // 20 of the shake's 30 frames: the traces are taken while it still moves, since at the end
        // every seed returns to the start.
        for (int i = 0; i < 20; ++i) {
            own.Step();
            trace.push_back(t.localPosition());
        }
        return trace;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// Offers a public field and a getter and setter pair, so both ways of reaching a value can be
// tweened on one component.
class Dial : public Component {
public:
    float zoom = 60;
    float value() const { return value_; }
    void setValue(float v) { value_ = v; }

private:
    float value_ = 0;
};

TEST_F(Tweening, ValueTweensGoThroughAccessorsAndDieWithTheirTarget) {
    Dial* dial = Make("dial")->AddComponent<Dial>();
    Tweens::To(*dial, &Dial::value, &Dial::setValue, 60, 1.0f).SetEase(Ease::Linear);
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(dial->value(), 30, 1e-3f);

    int count = 0;
    // The value lives in a local variable, but the tween is tied to dial and has to end with it.
    Tweens::To(*dial, [&] { return count; }, [&](int v) { count = v; }, 10, 1.0f);
    rt->StepSeconds(0.5f);
    // 10 * 0.75 = 7.5 becomes 8; cutting off the fraction would give 7.
    EXPECT_EQ(count, 8);  // out-quad at half time, rounded
    rt->Destroy(&dial->gameObject());
    rt->StepSeconds(1);
    EXPECT_EQ(count, 8);
}

TEST_F(Tweening, FieldTweensReachPublicFieldsOfObjectsAndOfPlainAssets) {
    Dial* dial = Make("dial")->AddComponent<Dial>();
    struct Sheet {
        Vec2 offset{0, 0};
    } sheet;
    Tweens::To(*dial, &Dial::zoom, 10, 1.0f);
    // A plain struct cannot tell the engine when it goes away, so SetLink ties the tween to dial,
    // which is also how Kill finds it below.
    Tweens::To(sheet, &Sheet::offset, Vec2(0, 2), 1.0f).SetEase(Ease::Linear).SetLink(*dial);
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(sheet.offset.y, 1, 1e-4f);
    EXPECT_TRUE(Tween::IsTweening(*dial));
    EXPECT_EQ(Tween::Kill(*dial), 2);
    rt->StepSeconds(1);
    // Frozen at its out-quad half-time value, 60 - 37.5 = 22.5.
    EXPECT_NEAR(dial->zoom, 60 - 50 * 0.75f, 1e-3f);
}

TEST_F(Tweening, UntiedTweensDieWhenTheSceneUnloadsUnlessLinkedToASurvivor) {
    GameObject* keeper = Make("keeper");
    rt->DontDestroyOnLoad(*keeper);
    int plain = 0, linked = 0;
    Tweens::DelayedCall(1.0f, [&] { ++plain; });
    Tweens::DelayedCall(1.0f, [&] { ++linked; }).SetLink(*keeper);
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    rt->StepSeconds(0.5f);
    // Replaces the scene halfway through all three tweens; only the call linked to the kept object
    // may go on.
    rt->NewScene("next");
    rt->StepSeconds(1);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(linked, 1);
    // Out-quad had brought v to 0.75 by the unload; a tween still alive would have reached 1.
    EXPECT_LT(v, 1);
}

TEST_F(Tweening, DelayedCallFiresOnceAfterItsDelayAndRealtimeIgnoresPause) {
    int scaled = 0, real = 0;
    Tweens::DelayedCall(0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(0.5f, [&] { ++real; }).SetUpdate(true);
    Time::SetTimeScale(0);
    rt->StepSeconds(1);
    // With time scale 0 no scaled delay passes, so this call keeps its full 0.5 s until the scale
    // is back at 1.
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1);
    rt->StepSeconds(1);
    EXPECT_EQ(scaled, 1);
}

TEST_F(Tweening, HandlesOfFinishedTweensAreHarmless) {
    Transform& t = Obj();
    Tween tw = Tweens::MoveX(t, 1, 0.1f);
    rt->StepSeconds(0.2f);
    Tween reused = Tweens::MoveX(t, 2, 1.0f);  // likely in the same pooled slot
    // The handle belongs to a finished tween. If it were matched by slot alone, this would
    // complete the new tween and Pause would stop it.
    tw.Kill(true);
    tw.SetLoops(3).SetDelay(2).Pause();
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(reused.IsPlaying());
    rt->StepSeconds(1);
    EXPECT_EQ(t.position().x, 2);
}

TEST_F(Tweening, BadDurationsAreInstant) {
    Transform& t = Obj();
    Tweens::MoveX(t, 3, -1.0f);
    Tweens::MoveY(t, 4, std::nanf(""));
    // One step must be enough for both: a negative or NaN duration counts as no duration and goes
    // straight to the end value.
    rt->Step();
    ExpectVec(t.position(), {3, 4, 0});
}

}  // namespace
}  // namespace st
