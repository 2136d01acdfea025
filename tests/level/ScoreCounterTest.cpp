/*
 * Steps a simulated world frame by frame to check how a score counter moves its number to a
 * target. The fixture builds a counter with its label on a separate object, and each counting test
 * calls StartCount, advances time and then reads the score field, the label or both. Together the
 * tests cover rising, falling, interrupted, instant and full-range counts, and which counter
 * Instance returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "level/ScoreCounter.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class ScoreCounterTest : public test::TestWorld {
protected:
    // Each call adds new objects under the same two names, so counters from earlier loop cases
    // stay in the world and tests must use the returned pointer.
    ScoreCounter* Counter(int score = 0) {
        auto* c = Make("Score")->AddComponent<ScoreCounter>();
        c->txt = Make("Label")->AddComponent<Text>();
        c->score = score;
        return c;
    }
};

TEST_F(ScoreCounterTest, CountsToTheTargetOverTheDurationShowingEveryStep) {
    const struct {
        int start, target;
        float duration;
    } cases[] = {{0, 1270, 1.0f}, {500, 100, 0.5f}, {7, 7, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ScoreCounter* s = Counter(c.start);
        s->StartCount(c.target, c.duration);
        EXPECT_EQ(s->score, c.start);  // the first step shows the start
        std::vector<int> seen;
        // Ends up as the last score seen no later than the midpoint in time. For 0 to 1270 it must
        // lie within 64.5 of 635 (5% of the distance, plus 1).
        int halfWay = c.start;
        const float t0 = Time::time();
        while (Time::time() - t0 < c.duration + 0.2f) {
            rt->Step();
            seen.push_back(s->score);
            EXPECT_EQ(s->txt->text, std::to_string(s->score));
            if (Time::time() - t0 <= c.duration / 2) halfWay = s->score;
        }
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_TRUE(c.target >= c.start ? seen[i] >= seen[i - 1] : seen[i] <= seen[i - 1]);
        EXPECT_EQ(seen.back(), c.target);
        EXPECT_NEAR(halfWay, (c.start + c.target) / 2.0, std::abs(c.target - c.start) * 0.05 + 1);
    }
}

TEST_F(ScoreCounterTest, ANewCountTakesOverFromTheNumberShown) {
    ScoreCounter* s = Counter();
    s->StartCount(1000, 1);
    rt->StepSeconds(0.5f);
    const int shown = s->score;
    s->StartCount(0, 0.5f);
    rt->StepSeconds(0.1f);
    EXPECT_LT(s->score, shown);
    // By now 1.6 seconds have passed since the first count began, so if it were still running it
    // would have pushed the score to 1000.
    rt->StepSeconds(1);
    EXPECT_EQ(s->score, 0);
    EXPECT_EQ(s->txt->text, "0");
}

TEST_F(ScoreCounterTest, CountsAcrossTheWholeIntRangeWithoutWrapping) {
    const struct {
        int start, target;
    } cases[] = {{-10, std::numeric_limits<int>::max()}, {std::numeric_limits<int>::max(), -10},
                 {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ScoreCounter* s = Counter(c.start);
        s->StartCount(c.target, 1);
        // The distance from -10 to the largest int is 2147483657, which does not fit in an int; a
        // step computed in int would wrap and leave these bounds.
        const double lo = std::min(c.start, c.target), hi = std::max(c.start, c.target);
        int last = c.start;
        for (int frame = 0; frame < 80; ++frame) {
            rt->Step();
            EXPECT_GE(s->score, lo);
            EXPECT_LE(s->score, hi);
            EXPECT_TRUE(c.target > c.start ? s->score >= last : s->score <= last);
            last = s->score;
        }
        EXPECT_EQ(s->score, c.target);
    }
}

TEST_F(ScoreCounterTest, ZeroDurationLandsOnTheTargetAtOnce) {
    ScoreCounter* s = Counter(5);
    s->StartCount(40, 0);
    // Read before any frame runs, so StartCount itself must set the score.
    EXPECT_EQ(s->score, 40);
    rt->StepFrames(2);
    EXPECT_EQ(s->txt->text, "40");
}

TEST_F(ScoreCounterTest, InstanceIsTheFirstCounterAndIsKept) {
    EXPECT_EQ(ScoreCounter::Instance(), nullptr);
    ScoreCounter* first = Counter();
    // Must not replace the first as Instance, and is the one left to find after the first is
    // destroyed.
    Counter();
    EXPECT_EQ(ScoreCounter::Instance(), first);
    rt->Destroy(&first->gameObject());
    rt->Step();
    EXPECT_NE(ScoreCounter::Instance(), nullptr);  // looked up again once the kept one is gone
}

}  // namespace
}  // namespace st
