#include <gtest/gtest.h>

#include <vector>

#include "level/ScoreCounter.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class ScoreCounterTest : public test::TestWorld {
protected:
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
    rt->StepSeconds(1);
    EXPECT_EQ(s->score, 0);
    EXPECT_EQ(s->txt->text, "0");
}

TEST_F(ScoreCounterTest, ZeroDurationLandsOnTheTargetAtOnce) {
    ScoreCounter* s = Counter(5);
    s->StartCount(40, 0);
    EXPECT_EQ(s->score, 40);
    rt->StepFrames(2);
    EXPECT_EQ(s->txt->text, "40");
}

TEST_F(ScoreCounterTest, InstanceIsTheFirstCounterAndIsKept) {
    EXPECT_EQ(ScoreCounter::Instance(), nullptr);
    ScoreCounter* first = Counter();
    Counter();
    EXPECT_EQ(ScoreCounter::Instance(), first);
    rt->Destroy(&first->gameObject());
    rt->Step();
    EXPECT_NE(ScoreCounter::Instance(), nullptr);  // looked up again once the kept one is gone
}

}  // namespace
}  // namespace st
