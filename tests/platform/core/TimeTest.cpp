/*
 * Checks the virtual clock: exact frame lengths, the time scale, the cap on a frame's delta and
 * the number of fixed steps. The tests step frames and compare the clock's whole microseconds, so
 * even a small rounding error shows. A component counts its FixedUpdate calls to show how scaled
 * time turns into steps.
 */
#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class StepCounter : public Component {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
ST_COMPONENT(StepCounter) {}

using Clocks = test::TestWorld;

TEST_F(Clocks, VirtualFramesAreExactAndNeverDrift) {
    rt->StepFrames(60 * 60 * 10);  // ten minutes
    // A 60th of a second is not a whole number of microseconds. Cutting each frame to 16666 would
    // leave 36000 frames 24000 µs short, so the clock has to carry the remainder along.
    EXPECT_EQ(rt->clock().unscaledUs, 600'000'000);
    EXPECT_EQ(rt->clock().scaledUs, 600'000'000);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 600.0f);
}

struct ScaleCase {
    float scale;
    int64_t expectScaledUs;  // after 60 frames
    int expectFixedSteps;
};
// GoogleTest finds this overload by the argument's type and prints it for a failing case in place
// of the raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "time scale " << c.scale; }

class TimeScales : public test::TestWorld, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScales, ScaleDeltaCapAndFixedSteps) {
    const ScaleCase c = GetParam();
    auto* counter = Make("c")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.scale);
    rt->StepFrames(60);
    EXPECT_EQ(rt->clock().scaledUs, c.expectScaledUs);
    EXPECT_EQ(rt->clock().unscaledUs, 1'000'000);  // unscaled time never changes pace
    // The counter starts in frame 1, before the fixed steps of that frame.
    EXPECT_EQ(counter->fixed, c.expectFixedSteps);
    EXPECT_LE(Time::deltaTime(), Time::maximumDeltaTime + 1e-6f);
}

// At 10x, 10 s of scaled time would hold 500 fixed steps, but 8 a frame over 60 frames give 480.
// At 100x the delta cap leaves 60 * 333000 = 19980000 µs instead of 100 s, and the step cap again
// gives 480.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScales,
                         ::testing::Values(ScaleCase{0.0f, 0, 0},          // paused
                                           ScaleCase{1.0f, 1'000'000, 50},  // 50 steps of 0.02 s
                                           // 10x: 166.7 ms a frame: 8 steps cap, the rest dropped
                                           ScaleCase{10.0f, 10'000'000, 480},
                                           // 100x: the frame delta is capped at 0.333 s
                                           ScaleCase{100.0f, 60 * 333'000, 480}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return test::CaseName(std::string("x").append(std::to_string(static_cast<int>(info.param.scale))));
                         });

TEST_F(Clocks, NegativeOrBrokenTimeScaleMeansStopped) {
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // NaN compares false with everything, so a plain test for values below zero would let it
    // through.
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(Clocks, TargetFrameRateSetsTheVirtualFrame) {
    rt->SetTargetFrameRate(30);
    rt->StepFrames(30);
    EXPECT_EQ(rt->clock().unscaledUs, 1'000'000);
}

}  // namespace
}  // namespace st
