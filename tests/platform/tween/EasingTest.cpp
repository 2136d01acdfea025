/*
 * Checks the easing curves as pure functions from progress to eased progress, without a world or a
 * running tween. The first test walks the enum's own name table, so a curve added there is covered
 * with no change here. The others pin single values and then the shape of the curves that leave
 * the range 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Easing.h"

namespace st {
namespace {

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (const auto& [name, e] : EnumNames<Ease>::values) {
        SCOPED_TRACE(name);
        // Compared exactly, since a curve that ended at 0.9999 would leave a tween just short of
        // its target.
        EXPECT_EQ(Easing::Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        // NaN fails every comparison, so a plain clamp may let it through.
        EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f);
        for (float t = 0.05f; t < 1; t += 0.05f) EXPECT_TRUE(std::isfinite(Easing::Evaluate(e, t))) << t;
    }
}

struct Point {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, KnownValuesOfTheCurves) {
    // InOutQuad shows the two halves: 2 x 0.25² = 0.125 going in, and 1 - 2 x 0.25² = 0.875 going
    // out.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(static_cast<int>(p.ease));
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 1e-5f);
    }
}

TEST(Easing, BackOvershootsByItsParameterAndElasticWobblesAroundTheEnd) {
    float peak = 0, low = 1;
    for (float t = 0; t <= 1; t += 0.01f) {
        peak = std::max(peak, Easing::Evaluate(Ease::OutBack, t));
        low = std::min(low, Easing::Evaluate(Ease::InBack, t));
    }
    EXPECT_NEAR(peak, 1.1f, 0.005f);  // the classic 10% overshoot
    // InBack mirrors OutBack, dipping as far below 0 as the other rises above 1.
    EXPECT_NEAR(low, -0.1f, 0.005f);
    float biggerPeak = 0;
    for (float t = 0; t <= 1; t += 0.01f) biggerPeak = std::max(biggerPeak, Easing::Evaluate(Ease::OutBack, t, 3.0f));
    EXPECT_GT(biggerPeak, peak + 0.05f);

    int crossings = 0;
    float prev = Easing::Evaluate(Ease::OutElastic, 0.01f) - 1;
    for (float t = 0.02f; t < 1; t += 0.01f) {
        const float d = Easing::Evaluate(Ease::OutElastic, t) - 1;
        // A change of sign means the curve crossed its end value.
        if ((d > 0) != (prev > 0)) ++crossings;
        prev = d;
    }
    EXPECT_GE(crossings, 3);
}

}  // namespace
}  // namespace st
