/*
 * Loads small figures from scene text, steps the runtime by frames, seconds or microseconds, and
 * checks what clips do to transforms, to the hat's active flag and to a probe's list of calls.
 * LoadFigure replaces the scene and refreshes the pointers the tests read, while LoadError parses
 * text that ought to be refused and hands back the message. Control runs from a trigger or a Play
 * call, through the next update of the Animator, to poses and event calls, so most expectations
 * follow a step. Expected values come from the key times in the JSON, with a plain Step counted as
 * a sixtieth of a second.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/StateDump.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Animator.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Records the calls clip events make, with the clip time of the call's frame.
class MotionProbe : public Component {
public:
    std::vector<std::string> calls;
    // The number comes from the event's "arg", so two events that share this method can be told
    // apart in the list: arg 1 is recorded as "hit1".
    void Hit(int n) { calls.push_back("hit" + std::to_string(n)); }
    void Mark() { calls.push_back("mark"); }
    // Called from a clip event, this makes the object inactive while its own clip is still working
    // through the events of that step.
    void Hide() { gameObject().SetActive(false); }
    // Records itself before calling Play, so the entry stands whatever the restart does to the
    // running clip. The lookup may find nothing, since this probe also sits on figures that carry
    // an Animation and no Animator.
    void Restart() {
        calls.push_back("restart");
        if (auto* a = gameObject().GetComponent<Animator>()) a->Play("Events");
    }
};
// Scene files name these methods as strings, so an event can reach a method only if it is
// registered here. An unregistered name such as "Fly" makes the load fail, as the table of bad
// clips expects.
ST_COMPONENT(MotionProbe) {
    t.Method("Hit", &MotionProbe::Hit);
    t.Method("Mark", &MotionProbe::Mark);
    t.Method("Hide", &MotionProbe::Hide);
    t.Method("Restart", &MotionProbe::Restart);
}

// A figure with an arm and a hat: an idle clip that sways the body, a one-shot jump on "In"
// (only from the idle), a wave on "Wave" that holds its end, and a clip that makes calls.
const char* kFigure = R"({
  "objects": [
    { "name": "Figure", "components": [
        { "type": "MotionProbe" },
        { "type": "Animator", "defaultClip": "Idle",
          "clips": [
            { "name": "Idle", "length": 1, "loop": true, "tracks": [
                { "path": "Body", "property": "localEulerAngles",
                  "keys": [ { "t": 0, "v": [0, -20, 0] }, { "t": 0.5, "v": [0, 20, 0] }, { "t": 1, "v": [0, -20, 0] } ] } ] },
            { "name": "Jump", "length": 0.6, "tracks": [
                { "property": "localPosition",
                  "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 0.3, "v": [0, 1, 0] }, { "t": 0.6, "v": [0, 0, 0] } ] },
                { "path": "Hat", "property": "active", "keys": [ { "t": 0, "v": false }, { "t": 0.4, "v": true } ] } ] },
            { "name": "Wave", "tracks": [
                { "path": "Body/Arm", "property": "localScale",
                  "keys": [ { "t": 0, "v": [1, 1, 1] }, { "t": 0.5, "v": [1, 3, 1] } ] } ] },
            { "name": "Events", "length": 1, "loop": true,
              "events": [
                { "t": 0, "target": "Figure", "component": "MotionProbe", "method": "Hit", "arg": 0 },
                { "t": 0.25, "target": "Figure", "component": "MotionProbe", "method": "Hit", "arg": 1 },
                { "t": 0.75, "target": "Figure", "component": "MotionProbe", "method": "Mark" } ] } ],
          "transitions": [
            { "trigger": "In", "from": "Idle", "clip": "Jump", "then": "default" },
            { "trigger": "Wave", "clip": "Wave", "then": "hold" } ] } ],
      "children": [ { "name": "Body", "children": [ { "name": "Arm" } ] }, { "name": "Hat" } ] }
  ]
})";

// Fixture holding the loaded figure and its two components. The pointers belong to the scene and
// are good only until the next LoadFigure, which replaces that scene. Either component pointer is
// null when the loaded text does not give the figure that component.
class Motion : public test::TestWorld {
protected:
    Animator* anim = nullptr;
    MotionProbe* probe = nullptr;
    GameObject* figure = nullptr;

    // Takes the stock figure unless a test passes its own text. That text must contain an object
    // named "Figure", because everything else is looked up from it.
    void LoadFigure(const std::string& text = kFigure) {
        rt->ReplaceScene(SceneLoader::LoadText(text, "figure.json"));
        figure = rt->Find("Figure");
        ASSERT_NE(figure, nullptr);
        anim = figure->GetComponent<Animator>();
        probe = figure->GetComponent<MotionProbe>();
    }
    // Parses without putting the result into the runtime, so the current scene stays as it was.
    // Text that loads without complaint gives an empty string, which then fails any search for an
    // expected message. Exceptions of another type are not caught and fail the test.
    std::string LoadError(const std::string& text) {
        try {
            SceneLoader::LoadText(text, "bad.json");
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
    // In -180..180, however the transform reports it.
    float BodyYaw() {
        const float y = rt->Find("Figure/Body")->transform().localEulerAngles().y;
        // Brings equal angles to one form: 340 becomes -20, since 340 - 360 = -20, while 20 stays
        // 20. Without it a yaw reported as 340 would miss the expected -20.
        return std::remainder(y, 360.0f);
    }
};

TEST_F(Motion, ClipsFromTheSceneFileInterpolateStepAndLoop) {
    LoadFigure();
    EXPECT_EQ(anim->currentClip(), "Idle");
    EXPECT_NEAR(BodyYaw(), -20, 1e-3f);  // posed at once when it wakes
    // 60 frames a second: 15 frames are a quarter of the idle loop.
    rt->StepFrames(15);
    // Between the keys at 0 and 0.5 s the yaw goes from -20 to 20, so at 0.25 s it is -20 + 40 *
    // 0.5 = 0.
    EXPECT_NEAR(BodyYaw(), 0, 0.5f);
    rt->StepFrames(15);
    EXPECT_NEAR(BodyYaw(), 20, 0.5f);
    rt->StepFrames(45);  // 1.25 s: wrapped to a quarter again
    EXPECT_NEAR(BodyYaw(), 0, 0.5f);
    // 75 frames make 1.25 s, and the loop of length 1 leaves 0.25. The yaw alone would not prove
    // this, because it also crosses 0 at 0.75 s on the way back.
    EXPECT_NEAR(anim->clipTime(), 0.25f, 1e-3f);
}

TEST_F(Motion, ATriggerWaitsForTheAnimatorsUpdateAndIsSpentByOneTransition) {
    LoadFigure();
    GameObject* hat = rt->Find("Figure/Hat");
    anim->SetTrigger("In");
    EXPECT_TRUE(anim->IsTriggerSet("In"));
    EXPECT_EQ(anim->currentClip(), "Idle");  // set, not yet taken
    rt->Step();
    EXPECT_EQ(anim->currentClip(), "Jump");
    EXPECT_FALSE(anim->IsTriggerSet("In"));
    // The hat's "active" track holds false from its key at 0 until the key at 0.4. A flag has
    // nothing in between, so the value steps at the key and does not blend.
    EXPECT_FALSE(hat->activeSelf());
    rt->StepSeconds(0.28f);  // 0.3 s into the jump
    EXPECT_NEAR(figure->transform().localPosition().y, 1, 0.02f);
    EXPECT_FALSE(hat->activeSelf());
    rt->StepSeconds(0.12f);
    EXPECT_TRUE(hat->activeSelf());  // switched at 0.4 s
    // By now about 0.62 s have passed since the jump began, just over its 0.6 s length, so "then":
    // "default" has brought back the default clip with roughly 0.02 s on its clock.
    rt->StepSeconds(0.2f);
    // Played through: back to the idle loop, the time past the jump's end carried into it.
    EXPECT_EQ(anim->currentClip(), "Idle");
    EXPECT_GT(anim->clipTime(), 0);
    EXPECT_LT(anim->clipTime(), 0.1f);
    // The idle clip has no localPosition track and could not bring the figure down again, so the
    // jump itself has to leave it at the height of its last key.
    EXPECT_NEAR(figure->transform().localPosition().y, 0, 1e-3f);
}

// The wave's transition names no "from", so it can be taken from any clip, while the one on "In"
// needs the idle. The test sets "In" at a moment when its transition exists but does not apply.
TEST_F(Motion, ATriggerNoTransitionCanTakeYetWaitsUntilOneCan) {
    LoadFigure();
    anim->SetTrigger("Wave");
    rt->Step();
    EXPECT_EQ(anim->currentClip(), "Wave");
    // "In" is taken only from the idle clip: it stays set while the wave holds its end.
    anim->SetTrigger("In");
    // The wave gives no length, so its last key at 0.5 s ends it. One second goes well past that,
    // and "then": "hold" must keep both the clip and the arm's scale of 3.
    rt->StepSeconds(1);
    EXPECT_EQ(anim->currentClip(), "Wave");
    EXPECT_TRUE(anim->IsTriggerSet("In"));
    EXPECT_NEAR(rt->Find("Figure/Body/Arm")->transform().localScale().y, 3, 1e-3f);
    EXPECT_EQ(StateDump::Capture(*rt)["objects"]["Figure"]["components"]["Animator"]["pendingTriggers"].dump(),
              R"(["In"])");
    // Play changes the clip but leaves pending triggers alone. The "In" set during the wave is
    // still there, and the next step takes it now that the idle clip is current.
    anim->Play("Idle");
    rt->Step();
    EXPECT_EQ(anim->currentClip(), "Jump");

    // Cleared before it was taken, it never plays; unknown triggers are logged and change nothing.
    anim->Play("Idle");
    anim->SetTrigger("In");
    anim->ResetTrigger("In");
    anim->SetTrigger("Dance");
    rt->StepSeconds(0.5f);
    EXPECT_EQ(anim->currentClip(), "Idle");
    EXPECT_TRUE(Log::Contains("Animator on \"Figure\": no transition for trigger \"Dance\""));
}

// Setting a trigger only stores it, so it works on an inactive figure too. A whole second passes
// without an update to take it, and the first step after activation does.
TEST_F(Motion, ATriggerSetWhileInactiveIsTakenOnceActiveAndTimeScaleRulesTheClock) {
    LoadFigure();
    figure->SetActive(false);
    anim->SetTrigger("In");
    rt->StepSeconds(1);
    EXPECT_EQ(anim->currentClip(), "Idle");
    figure->SetActive(true);
    rt->Step();
    EXPECT_EQ(anim->currentClip(), "Jump");

    const float t = anim->clipTime();
    Time::SetTimeScale(0);
    rt->StepSeconds(1);
    EXPECT_EQ(anim->clipTime(), t);  // frozen
    Time::SetTimeScale(10);
    // The jump stood at about 0.017 s. Four frames at scale 10 add 4 * 10 / 60 = 0.667 s, giving
    // 0.683 s, which is past the jump's end but still early in the idle loop.
    rt->StepFrames(4);  // 0.67 s of scaled time: through the 0.6 s jump, back to idle
    EXPECT_EQ(anim->currentClip(), "Idle");
    // The scale is set through a static call and not on the figure, so it is put back by hand
    // before the test ends.
    Time::SetTimeScale(1);
}

TEST_F(Motion, EventsCallAtTheirTimesOnEveryLoop) {
    LoadFigure();
    anim->Play("Events");
    rt->Step();  // the call at 0 comes with the clip's first update
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"hit0"}));
    rt->StepSeconds(0.25f);
    EXPECT_EQ(probe->calls.back(), "hit1");
    // The clock was at about 0.27 s and moves to about 1.07 s. That passes the mark at 0.75 and
    // the wrap at 1, where the event at time 0 fires again.
    rt->StepSeconds(0.8f);  // past 0.75 and over the loop's end
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"hit0", "hit1", "mark", "hit0"}));
    // Three loops in one step (a frame at the time cap, played nine times faster): each call
    // once per loop passed, in order.
    probe->calls.clear();
    anim->speed = 9;
    // The argument is in microseconds: 0.333 s at speed 9 is 2.997 s of clip time. From about 0.07
    // this reaches about 3.06, crossing 0.25, 0.75 and the loop's end three times each, hence nine
    // calls.
    rt->Step(333'000);
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"hit1", "mark", "hit0", "hit1", "mark", "hit0", "hit1", "mark", "hit0"}));
}

// Callbacks may change the very clip that is calling them. A restart discards the events still due
// in that step, while hiding the object only pauses them until it is active again.
TEST_F(Motion, AnEventThatRestartsOrHidesItsObjectEndsThePass) {
    const std::string restart = R"({ "objects": [ { "name": "Figure", "components": [
        { "type": "MotionProbe" },
        { "type": "Animator", "clips": [ { "name": "Events", "length": 1, "events": [
            { "t": 0.1, "target": "Figure", "component": "MotionProbe", "method": "Restart" },
            { "t": 0.2, "target": "Figure", "component": "MotionProbe", "method": "Mark" } ] } ] } ] } ] })";
    LoadFigure(restart);
    rt->Step(300'000);  // reaches both at once; the restart comes first and the mark is dropped
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"restart"}));
    // Play from inside the event put the clock at 0, and the rest of the 0.3 s step is not added
    // on top. The following 0.15 s therefore reaches 0.1 again but not 0.2.
    EXPECT_EQ(anim->clipTime(), 0);
    rt->Step(150'000);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"restart", "restart"}));

    const std::string hide = R"({ "objects": [ { "name": "Figure", "components": [
        { "type": "MotionProbe" },
        { "type": "Animation", "clip": { "name": "Out", "events": [
            { "t": 0.1, "target": "Figure", "component": "MotionProbe", "method": "Hide" },
            { "t": 0.2, "target": "Figure", "component": "MotionProbe", "method": "Mark" } ] } } ] } ] })";
    LoadFigure(hide);
    rt->Step(150'000);
    EXPECT_FALSE(figure->activeSelf());
    auto* a = figure->GetComponent<Animation>();
    EXPECT_TRUE(a->IsPlaying());  // frozen where it was, the mark still to come
    figure->SetActive(true);
    // The first step already went past 0.1, so another 0.1 s is enough to reach the mark at 0.2.
    // The Hide event must not fire a second time, or the object would be switched off again before
    // the mark.
    rt->Step(100'000);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"mark"}));
    EXPECT_FALSE(a->IsPlaying());  // 0.2 s: its length, taken from the last event
}

TEST_F(Motion, BadClipsFailTheLoadNamingTheClipAndTheProblem) {
    // Wraps one clip in the smallest scene that can hold it. The probe comes first so the Animator
    // is component 1, which is the index the error path below contains.
    auto withClip = [](const std::string& clip) {
        return R"({ "objects": [ { "name": "Figure", "components": [ { "type": "MotionProbe" },
                    { "type": "Animator", "clips": [ )" +
               clip + R"( ] } ] } ] })";
    };
    // Each entry breaks one rule of the clip format and gives a part of the message that must
    // appear. Entries that stop early, such as the one ending in "property:", leave the rest of
    // the wording open.
    const struct {
        const char* clip;
        const char* expected;
    } cases[] = {
        {R"({ "name": "Spin", "tracks": [ { "property": "localScale",
              "keys": [ { "t": 1, "v": [1, 1, 1] }, { "t": 0.5, "v": [2, 2, 2] } ] } ] })",
         "clip \"Spin\": tracks[0]: keys[1]: t: keys must be in time order"},
        {R"({ "name": "Spin", "tracks": [ { "property": "localScale", "keys": [ { "v": [1, 1, 1] } ] } ] })",
         "clip \"Spin\": tracks[0]: keys[0]: a key needs both \"t\" and \"v\""},
        {R"({ "name": "Spin", "tracks": [ { "property": "localScale", "keys": [] } ] })",
         "clip \"Spin\": tracks[0]: a track needs at least one key"},
        {R"({ "name": "Spin", "tracks": [ { "property": "colour", "keys": [ { "t": 0, "v": 1 } ] } ] })",
         "clip \"Spin\": tracks[0]: property:"},
        {R"({ "name": "Spin", "tracks": [ { "property": "active", "keys": [ { "t": -1, "v": true } ] } ] })",
         "clip \"Spin\": tracks[0]: keys[0]: t: must not be negative"},
        {R"({ "name": "Spin", "tracks": [ { "property": "localPosition", "keys": [ { "t": 0, "v": [1, 2] } ] } ] })",
         "clip \"Spin\": tracks[0]: keys[0]: v: expected an array of 3 numbers"},
        {R"({ "name": "Spin", "length": -2 })", "clip \"Spin\": length: must be a finite number"},
        {R"({ "name": "Spin", "events": [ { "t": 0, "target": "Figure", "component": "MotionProbe",
              "method": "Fly" } ] })",
         "clip \"Spin\": events[0]: MotionProbe has no method \"Fly\""},
        {R"({ "name": "Spin", "events": [ { "t": 0.5, "target": "Figure", "component": "MotionProbe", "method": "Mark" },
              { "t": 0.2, "target": "Figure", "component": "MotionProbe", "method": "Mark" } ] })",
         "clip \"Spin\": events[1]: t: events must be in time order"},
        {R"({ "name": "Spin", "events": [ { "target": "Figure", "component": "MotionProbe", "method": "Mark" } ] })",
         "clip \"Spin\": events[0]: expected an event"},
        {R"({ "name": "Spin", "speed": 2 })", "clip \"Spin\": unknown key \"speed\""},
    };
    for (const auto& c : cases) {
        const std::string error = LoadError(withClip(c.clip));
        EXPECT_NE(error.find("bad.json: /objects/0/components/1/clips"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << error;
    }
    // An event's target that does not resolve is named too.
    const std::string error = LoadError(withClip(
        R"({ "name": "Spin", "events": [ { "t": 0, "target": "Nobody", "component": "MotionProbe", "method": "Mark" } ] })"));
    // Only the missing name is looked for here, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(error.find("Nobody"), std::string::npos) << error;
}

// Unlike a malformed clip, a path or clip name that leads nowhere does not stop the load. It is
// logged, and whatever does resolve goes on working. This figure has no MotionProbe, so probe is
// null here.
TEST_F(Motion, TracksOfMissingChildrenAreReportedAndSkipped) {
    LoadFigure(R"({ "objects": [ { "name": "Figure", "components": [
        { "type": "Animator", "clips": [ { "name": "Reach", "length": 1, "tracks": [
            { "path": "Body/Leg", "property": "localPosition", "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 1, "v": [0, 2, 0] } ] },
            { "path": "Body", "property": "localPosition", "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 1, "v": [0, 2, 0] } ] } ] } ],
          "transitions": [ { "trigger": "Go", "clip": "Gone" } ] } ],
      "children": [ { "name": "Body" } ] } ] })");
    EXPECT_TRUE(Log::Contains("Animator on \"Figure\": clip \"Reach\" animates \"Body/Leg\", which is not a child of it"));
    EXPECT_TRUE(Log::Contains("Animator on \"Figure\": trigger \"Go\" names clip \"Gone\", which it does not have"));
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(rt->Find("Figure/Body")->transform().localPosition().y, 1, 0.05f);  // the other track plays
    anim->SetTrigger("Go");
    rt->Step();
    // The transition on "Go" has no clip to play, so the trigger leaves the current clip in place.
    EXPECT_EQ(anim->currentClip(), "Reach");
}

// A round trip: the clips and transitions written by the dump replace those in the original text,
// and the figure is loaded from that. A second dump must equal the first, so nothing may be lost
// or changed on the way, the events included.
TEST_F(Motion, ClipsWithEventsSurviveTheDumpAndReload) {
    LoadFigure();
    const nlohmann::json first =
        nlohmann::json::parse(StateDump::Capture(*rt)["objects"]["Figure"]["components"]["Animator"].dump());
    nlohmann::json doc = nlohmann::json::parse(kFigure);
    doc["objects"][0]["components"][1]["clips"] = first["clips"];
    doc["objects"][0]["components"][1]["transitions"] = first["transitions"];
    LoadFigure(doc.dump());
    EXPECT_EQ(nlohmann::json::parse(StateDump::Capture(*rt)["objects"]["Figure"]["components"]["Animator"]["clips"].dump()),
              first["clips"]);
    anim->Play("Events");
    rt->StepSeconds(0.3f);
    // Equal text is not enough, so the reloaded events are also played: 0.3 s covers the calls at
    // 0 and 0.25 but not the mark at 0.75.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"hit0", "hit1"}));
}

}  // namespace
}  // namespace st
