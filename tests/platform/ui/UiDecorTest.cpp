// The pieces that make the screens look alive without touching what they do: panel transitions,
// numbers counted up, pictures read from files.
#include <gtest/gtest.h>

#include "platform/data/Assets.h"
#include "platform/ui/CountUpLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTransition.h"
#include "platform/ui/VectorArt.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

namespace st::test {
namespace {

class UiDecor : public TestWorld {};

// Progress stays at 0 through the delay, then climbs to 1 over the duration. Becoming active again
// restarts both.
TEST_F(UiDecor, ATransitionWaitsItsDelayThenRunsToTheEndEachTimeThePanelShows) {
    GameObject* panel = Make("Panel");
    auto* t = panel->AddComponent<UiTransition>();
    t->delay = 0.5f;
    t->duration = 0.25f;
    rt->StepFrames(1);
    EXPECT_EQ(t->progress(), 0.0f);
    // One frame plus half a second has passed, so the delay is just over and the quarter-second
    // run has only begun.
    rt->StepSeconds(0.5f);
    const float midway = t->progress();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    // More than 0.75 s in total, past delay plus duration, where progress must stop at exactly 1.
    rt->StepSeconds(0.3f);
    EXPECT_EQ(t->progress(), 1.0f);
    // Hidden and shown again: from the start.
    panel->SetActive(false);
    panel->SetActive(true);
    // Read without a step in between: the restart has to happen as the panel is activated, or its
    // finished state would show for a frame.
    EXPECT_EQ(t->progress(), 0.0f);
}

// The counter reads one Text and writes to the Text on its own object. Each change of the source
// starts a new run from the number then shown.
TEST_F(UiDecor, ACountUpLabelRunsToTheSourcesNumberAndFollowsItsChanges) {
    GameObject* src = Make("Total");
    auto* truth = src->AddComponent<Text>();
    truth->text = "1000";
    GameObject* shown = Make("Shown");
    auto* label = shown->AddComponent<Text>();
    auto* counter = shown->AddComponent<CountUpLabel>();
    counter->source = truth;
    counter->duration = 1.0f;
    rt->StepSeconds(0.3f);
    EXPECT_GT(counter->shown(), 0);
    EXPECT_LT(counter->shown(), 1000);
    EXPECT_EQ(label->text, std::to_string(counter->shown()));
    // 1.3 s in total against a duration of 1 s, so the count must have ended on the exact number.
    rt->StepSeconds(1.0f);
    EXPECT_EQ(label->text, "1000");
    // Tripled: counts on from 1000, never back down.
    truth->text = "3000";
    rt->StepSeconds(0.2f);
    EXPECT_GT(counter->shown(), 1000);
    EXPECT_LT(counter->shown(), 3000);
    rt->StepSeconds(1.0f);
    EXPECT_EQ(label->text, "3000");
    // Not a number: shown as it is.
    truth->text = "x2";
    // One frame is enough, because text that is not a number is copied without any counting.
    rt->StepFrames(1);
    EXPECT_EQ(label->text, "x2");
    EXPECT_EQ(truth->text, "x2");  // the source is never written
}

// One broken picture file: its label, its content, and a fragment the error message must contain.
struct BadArt {
    const char* what;
    const char* json;
    const char* says;
};

// gtest finds this by argument-dependent lookup, so it must stay in BadArt's namespace. It makes
// failures name the case instead of dumping the struct.
void PrintTo(const BadArt& c, std::ostream* os) { *os << c.what; }

// TestWorld already brings in the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class BrokenArt : public TestWorld, public ::testing::WithParamInterface<BadArt> {};

TEST_P(BrokenArt, IsRefusedWithAReasonAndLeavesNothingToDraw) {
    auto* art = Make("Logo")->AddComponent<VectorArt>();
    std::string why;
    EXPECT_FALSE(art->Parse(GetParam().json, why));
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
    // A file that fails partway must not leave the vertices read before the error.
    EXPECT_TRUE(art->vertices().empty());
}

// A triangle is 18 numbers, three vertices of six. The short one has a single vertex, and the last
// case goes wrong in its third vertex, after two good ones. Errors give the triangle's index,
// counted from 0.
const BadArt kBadArt[] = {
    {"not json", "{\"size\": 10, ", "JSON"},
    {"no size", "{\"triangles\": []}", "size"},
    {"zero size", "{\"size\": 0, \"triangles\": []}", "size"},
    {"triangles not a list", "{\"size\": 10, \"triangles\": 3}", "triangles"},
    {"short triangle", "{\"size\": 10, \"triangles\": [[0, 0, 1, 1, 1, 1]]}", "triangle 0"},
    {"text in a triangle",
     "{\"size\": 10, \"triangles\": [[0,0,1,1,1,1, 5,0,1,1,1,1, 0,\"x\",1,1,1,1]]}", "triangle 0"},
};
// gtest accepts only letters, digits and underscores in these names and needs them unique, so the
// labels, which contain spaces, pass through CaseName and must stay distinct.
INSTANTIATE_TEST_SUITE_P(Files, BrokenArt, ::testing::ValuesIn(kBadArt),
                         [](const auto& info) { return CaseName(info.param.what); });

TEST_F(UiDecor, TheCommittedLogoLoadsAndFitsItsSquare) {
    GameObject* go = Make("Logo");
    auto* art = go->AddComponent<VectorArt>();
    art->file = "ui/logo.json";
    // The file name is set after the component was added, so Awake is called by hand to read it
    // now.
    art->Awake();
    // Stops the test on an empty or tiny picture, for which the bounds loop below would prove
    // little or nothing.
    ASSERT_GT(art->vertices().size(), 300u);
    EXPECT_EQ(art->vertices().size() % 3, 0u);
    for (const auto& v : art->vertices()) {
        EXPECT_GE(v.pos.x, 0.0f);
        EXPECT_LE(v.pos.x, 1.0f);
        EXPECT_GE(v.pos.y, 0.0f);
        EXPECT_LE(v.pos.y, 1.0f);
    }
}

}  // namespace
}  // namespace st::test
