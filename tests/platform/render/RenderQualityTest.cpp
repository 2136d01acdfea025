// The graphics quality setting and its automatic choice from measured frame times.
#include <gtest/gtest.h>

#include "platform/render/RenderQuality.h"

namespace st::test {
namespace {

// RenderQuality keeps its state in statics, so each test ends with a reset. TearDown also runs
// after a failed ASSERT, so a broken test does not pass its setting on to the next.
struct QualityReset : ::testing::Test {
    void TearDown() override { RenderQuality::Reset(); }
    // Feeds n equal frame times in milliseconds. No real time passes, so the outcome does not
    // depend on the machine.
    static void Frames(int n, float ms) {
        for (int i = 0; i < n; ++i) RenderQuality::RecordFrame(ms);
    }
};

struct AutoCase {
    const char* name;
    float warmupMs, sampleMs;
    GraphicsQuality chosen;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }

class AutoQuality : public QualityReset, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoQuality, DecidesFromTheMedianAfterTheWarmUp) {
    const AutoCase& c = GetParam();
    RenderQuality::SetRequested(GraphicsQuality::Auto);
    EXPECT_EQ(RenderQuality::active(), GraphicsQuality::High);  // starts high while it measures
    Frames(RenderQuality::kWarmupFrames, c.warmupMs);
    // Stops one frame short of a full sample, so that the next single frame is the one that
    // decides.
    Frames(RenderQuality::kSampleFrames - 1, c.sampleMs);
    EXPECT_TRUE(RenderQuality::measuring());
    RenderQuality::RecordFrame(c.sampleMs);
    EXPECT_FALSE(RenderQuality::measuring());
    EXPECT_EQ(RenderQuality::active(), c.chosen);
    // Decided: later frames change nothing.
    Frames(500, c.chosen == GraphicsQuality::Low ? 1.0f : 200.0f);
    // The 500 frames argue against the choice, 1 ms each after Low and 200 ms after High, and
    // still do not move it.
    EXPECT_EQ(RenderQuality::active(), c.chosen);
}

// 16.7 ms still counts as fast enough and 30 ms does not, so the limit lies between them. The
// names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(FrameTimes, AutoQuality,
                         ::testing::Values(AutoCase{"fast", 8, 8, GraphicsQuality::High},
                                           AutoCase{"vsynced", 16.7f, 16.7f, GraphicsQuality::High},
                                           AutoCase{"slow", 30, 30, GraphicsQuality::Low},
                                           // Slow loading frames before a fast game do not count.
                                           AutoCase{"slowWarmUpOnly", 400, 12, GraphicsQuality::High}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QualityReset, ASlowFrameHereAndThereDoesNotMoveTheMedian) {
    RenderQuality::SetRequested(GraphicsQuality::Auto);
    Frames(RenderQuality::kWarmupFrames, 10);
    // One frame in four takes 90 ms. The mean is then about (90 + 3 x 10) / 4 = 30 ms, which would
    // choose Low, but the median stays at 10 ms.
    for (int i = 0; i < RenderQuality::kSampleFrames; ++i) RenderQuality::RecordFrame(i % 4 == 0 ? 90.0f : 10.0f);
    EXPECT_EQ(RenderQuality::active(), GraphicsQuality::High);
}

TEST_F(QualityReset, AChosenSettingIsNeverOverruled) {
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::High}) {
        RenderQuality::SetRequested(q);
        EXPECT_FALSE(RenderQuality::measuring());
        // The frame times contradict the setting, before and after a scene change, since a change
        // of scene is what starts a new measurement under Auto.
        Frames(400, q == GraphicsQuality::Low ? 1.0f : 300.0f);
        RenderQuality::SceneChanged();
        Frames(400, q == GraphicsQuality::Low ? 1.0f : 300.0f);
        EXPECT_EQ(RenderQuality::active(), q);
    }
}

TEST_F(QualityReset, AHeavierSceneIsMeasuredAgainButLowStaysLow) {
    RenderQuality::SetRequested(GraphicsQuality::Auto);
    // Warm-up plus sample is exactly the number of frames one decision takes.
    Frames(RenderQuality::kWarmupFrames + RenderQuality::kSampleFrames, 5);  // a light menu
    ASSERT_EQ(RenderQuality::active(), GraphicsQuality::High);
    RenderQuality::SceneChanged();  // the level: too slow for high
    EXPECT_TRUE(RenderQuality::measuring());
    Frames(RenderQuality::kWarmupFrames + RenderQuality::kSampleFrames, 40);
    ASSERT_EQ(RenderQuality::active(), GraphicsQuality::Low);
    // Under Auto a scene change measures again only while High is active. Once Low has been
    // chosen, the 5 ms frames below are ignored.
    RenderQuality::SceneChanged();  // back in the light menu: no flipping back up
    EXPECT_FALSE(RenderQuality::measuring());
    Frames(RenderQuality::kWarmupFrames + RenderQuality::kSampleFrames, 5);
    EXPECT_EQ(RenderQuality::active(), GraphicsQuality::Low);
}

TEST_F(QualityReset, TheKeyCyclesLowHighAutoAndNamesParseBack) {
    RenderQuality::SetRequested(GraphicsQuality::Low);
    const GraphicsQuality order[] = {GraphicsQuality::High, GraphicsQuality::Auto, GraphicsQuality::Low};
    for (GraphicsQuality q : order) {
        RenderQuality::Cycle();
        EXPECT_EQ(RenderQuality::requested(), q);
        // Starts as High, so for Auto and Low the comparison holds only if Parse really wrote its
        // result.
        GraphicsQuality back = GraphicsQuality::High;
        EXPECT_TRUE(RenderQuality::Parse(RenderQuality::Name(q), back));
        EXPECT_EQ(back, q);
    }
    GraphicsQuality untouched = GraphicsQuality::Low;
    // An unknown name returns false and leaves the output argument as it was.
    EXPECT_FALSE(RenderQuality::Parse("ultra", untouched));
    EXPECT_EQ(untouched, GraphicsQuality::Low);
}

}  // namespace
}  // namespace st::test
