/*
 * Covers a timed script of commands from text to effect. Parse checks each line up front, down to
 * the component, method and argument type, and refuses the script with file and line number.
 * RunDue, called once a frame from the input poll, then carries out the commands whose time has
 * come. A target missing at that moment is noted in problems() and the script goes on.
 */
#include <gtest/gtest.h>

#include "platform/app/AutomationScript.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/Utf8.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Application.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// A target with an int, a float and a string to set and calls to count, so that a test can see
// which command arrived and how its argument was converted.
class Scripted : public Component {
public:
    int level = 0;
    float speed = 0;
    std::string word;
    int pokes = 0;
    void SetLevel(int l) { level = l; }
    void Poke() { ++pokes; }
};
// Scripts reach members by the names registered here. "level" and "pokes" are left out, so a
// script can change them only through SetLevel and Poke.
ST_COMPONENT(Scripted) {
    t.Field("speed", &Scripted::speed);
    t.Field("word", &Scripted::word);
    t.Method("SetLevel", &Scripted::SetLevel);
    t.Method("Poke", &Scripted::Poke);
}

struct BadLine {
    const char* text;
    const char* error;
};
// GoogleTest prints the parameter through this. The text is escaped because one case holds a byte
// that is not valid UTF-8.
void PrintTo(const BadLine& c, std::ostream* os) { *os << Utf8::Escaped(c.text); }

class ScriptParse : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParse, ABadLineIsRefusedWithItsNumber) {
    AutomationScript s;
    std::string err;
    EXPECT_FALSE(s.Parse(std::string("# header\n0 quit\n") + GetParam().text, "t.script", err));
    EXPECT_EQ(err, std::string("t.script:3: ") + GetParam().error);
}

// Number cases sit where a plain conversion would succeed: "nan" and "1e13" both read as doubles,
// yet one is no time at all and the other exceeds the 10000000 s limit. A nan timescale must be
// refused too, although it compares false against both 0 and 100.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParse,
    ::testing::Values(BadLine{"soon click A", "expected a time in seconds first, got \"soon\""},
                      BadLine{"-1 quit", "expected a time in seconds first, got \"-1\""},
                      BadLine{"1", "missing a verb after the time"},
                      BadLine{"1 jump", "unknown verb \"jump\""},
                      BadLine{"1 call Nope.Go", "unknown Component.method \"Nope.Go\""},
                      BadLine{"1 call Scripted.Fly", "Scripted has no method \"Fly\""},
                      BadLine{"1 call Scripted.SetLevel three", "Scripted.SetLevel takes int, not \"three\""},
                      BadLine{"1 setfield Scripted.mass 3", "Scripted has no field \"mass\""},
                      BadLine{"1 set Coins lots", "set takes a key and an integer"},
                      BadLine{"1 set Co\xffins 3", "the key \"Co\\xFFins\" is not valid UTF-8 text"},
                      BadLine{"1e13 quit", "time 1e13 is beyond the longest run (10000000 s)"},
                      BadLine{"nan quit", "expected a time in seconds first, got \"nan\""},
                      BadLine{"1 timescale 1e30", "timescale takes a number from 0 to 100"},
                      BadLine{"1 timescale nan", "timescale takes a number from 0 to 100"},
                      BadLine{"1 input gas 2", "input value must be between 0 and 1"},
                      BadLine{"1 input turbo 1", "unknown input \"turbo\" (gas, brake, left, right, nitro, handbrake)"},
                      BadLine{"1 touch tap 1 2", "touch takes down|move|up and x y"},
                      BadLine{"1 click \"Canvas/Play", "unclosed quote"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return test::CaseName(info.param.text); });

using ScriptRun = test::TestWorld;

TEST_F(ScriptRun, CommandsRunAtTheirTimesAndReportMissingTargets) {
    GameObject* a = Make("Menu Root");
    auto* sc = a->AddComponent<Scripted>();
    AutomationScript s;
    std::string err;
    ASSERT_TRUE(s.Parse("0.5 call Scripted.SetLevel 3\n"
                        "0.5 call \"Menu Root\" Scripted.Poke\n"
                        "1.0 setfield Scripted.speed 2.5\n"
                        "1.0 setfield \"Menu Root\" Scripted.word hello there\n"
                        "1.0 set Coins 250\n"
                        "1.0 input gas 0.75\n"
                        "1.5 call Ghost Scripted.Poke\n"
                        "2.0 timescale 0\n"
                        "3.0 quit\n",
                        "run.script", err))
        << err;
    // Commands run in the input phase of a frame, so RunDue must be hooked up before the first
    // step.
    rt->onPollInput = [&s](Runtime& r) { s.RunDue(r); };
    // The first commands are due at 0.5 s, which is frame 30 at 60 frames a second: after 29
    // frames nothing has happened, and one more runs both.
    rt->StepFrames(29);
    EXPECT_EQ(sc->level, 0);
    rt->StepFrames(1);
    EXPECT_EQ(sc->level, 3);
    EXPECT_EQ(sc->pokes, 1);
    // Brings the run to about 2.1 s, past the timescale command at 2.0 but short of the quit at
    // 3.0.
    rt->StepSeconds(1.6f);
    EXPECT_EQ(sc->speed, 2.5f);
    // The value is the rest of the line, so its space needs no quotes, unlike the one in the
    // object name "Menu Root".
    EXPECT_EQ(sc->word, "hello there");
    EXPECT_EQ(PrefStore::GetInt("Coins"), 250);
    EXPECT_EQ(AutomationHooks::scriptedInput("gas"), 0.75f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_EQ(s.problems().size(), 1u);
    EXPECT_EQ(s.problems()[0], "run.script:7: call: no object at \"Ghost\"");
    // The quit still comes due although the time scale has been 0 since 2.0 s, so script times do
    // not follow scaled game time.
    rt->StepSeconds(1.1f);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(s.done());
}

TEST_F(ScriptRun, BareCallPrefersAnActiveComponent) {
    GameObject* off = Make("off");
    // The inactive object is made first, so simply taking the first Scripted found would poke the
    // wrong one.
    auto* hidden = off->AddComponent<Scripted>();
    off->SetActive(false);
    auto* shown = Make("on")->AddComponent<Scripted>();
    AutomationScript s;
    std::string err;
    ASSERT_TRUE(s.Parse("0 call Scripted.Poke\n0 click nowhere\n", "t", err));
    s.RunDue(*rt);
    EXPECT_EQ(shown->pokes, 1);
    EXPECT_EQ(hidden->pokes, 0);
    EXPECT_EQ(s.problems().size(), 1u);  // click: no object there
}

}  // namespace
}  // namespace st
