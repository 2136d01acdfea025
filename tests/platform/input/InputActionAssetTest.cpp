/*
 * Tests input action assets in two halves. The first loads JSON into an InputActionAsset, compares
 * its maps, actions and bindings with tables, writes it back, and checks that broken text is
 * refused with its location. The second enables the touch asset in a test world, feeds fingers or
 * the mouse into InputSystem, steps the runtime and compares the events raised. There the
 * fixture's handlers append to a log, and Take empties it, so each comparison covers just the
 * events since the previous one. Input shows up as events only after a step, whereas disabling an
 * asset raises its cancels at once.
 */
#include "platform/input/InputActionAsset.h"

#include <gtest/gtest.h>

#include "platform/data/Assets.h"
#include "platform/input/InputActionAssetSystem.h"
#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Reads from the source tree rather than the current assets root. A failed read is recorded but
// does not stop the caller, which then goes on with whatever text there is.
std::string ReadAsset(const std::string& rel) {
    std::string text;
    EXPECT_TRUE(Assets::ReadText(std::string(STUNT_SOURCE_ASSETS) + "/" + rel, text));
    return text;
}

TEST(InputActionAssetFile, TheTouchAssetLoadsAsTabledAndWritesBackByteForByte) {
    const std::string text = ReadAsset("input/NewInput.inputactions");
    auto asset = InputActionAsset::FromJson(text, "NewInput.inputactions");
    EXPECT_EQ(asset->name, "NewInput");
    ASSERT_EQ(asset->maps.size(), 1u);
    EXPECT_TRUE(asset->controlSchemes.empty());
    const InputActionMapDef& m = *asset->maps[0];
    EXPECT_EQ(m.name, "TouchInput");
    struct A {
        const char* name;
        InputActionType type;
        const char *control, *processors, *interactions;
        bool initial;
    } actions[] = {{"PrimaryTouchContact", InputActionType::Button, "Button", "", "", false},
                   {"PrimaryTouch", InputActionType::Button, "Button", "", "Press", false},
                   {"PrimaryTouchDelta", InputActionType::PassThrough, "Vector2", "NormalizeVector2", "", false},
                   {"PrimaryTouchPosition", InputActionType::PassThrough, "Vector2", "", "", true}};
    // Asserted before the loop, which indexes the asset's actions and the table with the same
    // counter. The order in the file therefore matters as well as the content.
    ASSERT_EQ(m.actions.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(actions[i].name);
        const InputActionDef& a = *m.actions[i];
        EXPECT_EQ(a.name, actions[i].name);
        EXPECT_EQ(a.type, actions[i].type);
        EXPECT_EQ(a.expectedControlType, actions[i].control);
        EXPECT_EQ(a.processors, actions[i].processors);
        EXPECT_EQ(a.interactions, actions[i].interactions);
        EXPECT_EQ(a.initialStateCheck, actions[i].initial);
        EXPECT_FALSE(a.id.empty());
    }
    struct B {
        const char *action, *path, *interactions, *processors;
    } bindings[] = {{"PrimaryTouchContact", "<Touchscreen>/primaryTouch/press", "", ""},
                    {"PrimaryTouch", "<Touchscreen>/Press", "Hold", ""},
                    {"PrimaryTouchDelta", "<Touchscreen>/primaryTouch/delta", "", ""},
                    {"PrimaryTouchPosition", "<Touchscreen>/primaryTouch/position", "Hold", "NormalizeVector2"}};
    ASSERT_EQ(m.bindings.size(), 4u);
    // Holds the ids of actions and bindings together: four of each make eight, and an id used
    // twice would leave fewer.
    std::set<std::string> ids;
    for (auto& a : m.actions) ids.insert(a->id);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(bindings[i].action);
        const InputBindingDef& b = m.bindings[i];
        EXPECT_EQ(b.action, bindings[i].action);
        EXPECT_EQ(b.path, bindings[i].path);
        EXPECT_EQ(b.interactions, bindings[i].interactions);
        EXPECT_EQ(b.processors, bindings[i].processors);
        EXPECT_EQ(b.name, "");
        EXPECT_EQ(b.groups, "");
        EXPECT_FALSE(b.isComposite);
        EXPECT_FALSE(b.isPartOfComposite);
        ids.insert(b.id);
    }
    EXPECT_EQ(ids.size(), 8u) << "every action and binding has its own id";

    // Round trip: load, write, load gives the same asset, and the writer's text is the file's.
    EXPECT_EQ(asset->ToJson(), text);
    // Loaded under another source name, which SameAs must not count as a difference.
    auto again = InputActionAsset::FromJson(asset->ToJson(), "again");
    EXPECT_TRUE(again->SameAs(*asset));
}

// An asset of the same format that this game makes no use of: several maps, composites with
// their parts, control schemes, parameters on interactions and processors, missing optional keys.
constexpr const char* kRichAsset = R"JSON({
    "name": "Controls",
    "maps": [
        { "name": "Driving", "id": "m1",
          "actions": [
            { "name": "Steer", "type": "Value", "id": "a1", "expectedControlType": "Vector2",
              "processors": "ScaleVector2(x=2,y=0.5),NormalizeVector2", "interactions": "", "initialStateCheck": true },
            { "name": "Boost", "type": "Button", "id": "a2", "expectedControlType": "Button",
              "processors": "", "interactions": "Hold(duration=0.25,pressPoint=0.6),Tap" } ],
          "bindings": [
            { "name": "WASD", "id": "b1", "path": "2DVector", "interactions": "", "processors": "", "groups": "",
              "action": "Steer", "isComposite": true, "isPartOfComposite": false },
            { "name": "up", "id": "b2", "path": "<Keyboard>/w", "interactions": "", "processors": "",
              "groups": "Keyboard", "action": "Steer", "isComposite": false, "isPartOfComposite": true },
            { "name": "down", "id": "b3", "path": "<Keyboard>/s", "groups": "Keyboard", "action": "Steer",
              "isPartOfComposite": true },
            { "name": "", "id": "b4", "path": "<Mouse>/leftButton", "interactions": "Press(behavior=2)",
              "processors": "", "groups": "Mouse;Touch", "action": "Boost", "isComposite": false, "isPartOfComposite": false } ] },
        { "name": "Menu", "id": "m2", "actions": [ { "name": "Back", "type": "Button", "id": "a3" } ], "bindings": [] }
    ],
    "controlSchemes": [
        { "name": "Keyboard", "bindingGroup": "Keyboard",
          "devices": [ { "devicePath": "<Keyboard>", "isOptional": false, "isOR": false },
                       { "devicePath": "<Mouse>", "isOptional": true, "isOR": false } ] },
        { "name": "Touch", "bindingGroup": "Touch", "devices": [] }
    ]
})JSON";

// Covers what the touch asset lacks. The "down" binding leaves out interactions, processors and
// isComposite, and the Back action has only a name, a type and an id; both must load all the same.
TEST(InputActionAssetFile, AnyWellFormedAssetLoadsAndRoundTrips) {
    auto asset = InputActionAsset::FromJson(kRichAsset, "rich.inputactions");
    ASSERT_EQ(asset->maps.size(), 2u);
    EXPECT_EQ(asset->maps[0]->bindings.size(), 4u);
    EXPECT_TRUE(asset->maps[0]->bindings[0].isComposite);
    EXPECT_TRUE(asset->maps[0]->bindings[2].isPartOfComposite);
    ASSERT_EQ(asset->controlSchemes.size(), 2u);
    EXPECT_TRUE(asset->controlSchemes[0].devices[1].isOptional);
    // A map name and a slash narrow the search to that map; "boost" below is found without one.
    EXPECT_EQ(asset->FindAction("Menu/Back"), asset->maps[1]->actions[0].get());
    EXPECT_EQ(asset->FindAction("boost"), asset->maps[0]->actions[1].get()) << "names compare without case";
    EXPECT_EQ(asset->FindAction("a1"), asset->maps[0]->actions[0].get()) << "ids find actions too";
    EXPECT_EQ(asset->FindAction("Nope"), nullptr);
    // The second argument turns a miss from a null result into an exception.
    EXPECT_THROW(asset->FindAction("Nope", true), InputActionLookupError);
    EXPECT_THROW(asset->FindActionMap("Flying", true), InputActionLookupError);

    const std::string written = asset->ToJson();
    auto again = InputActionAsset::FromJson(written, "again");
    EXPECT_TRUE(again->SameAs(*asset));
    // The first writing is compared with the second and not with kRichAsset, whose layout and
    // left-out keys the writer need not reproduce.
    EXPECT_EQ(again->ToJson(), written);
}

// Locations use dots and brackets counted from 0, so maps[0].actions[1].name is the second action
// of the first map. For a duplicate it is the later entry that is named.
TEST(InputActionAssetFile, BrokenAssetsSayWhatAndWhere) {
    const struct {
        const char* json;
        // Needs only to occur somewhere in the message, so a case may give the location alone, as
        // the Scale(factor=big) one does.
        const char* where;
    } cases[] = {
        {"[1, 2]", "top level: expected an object"},
        {"{\"name\": 3}", "name: expected a string"},
        {"{\"maps\": {}}", "maps: expected an array"},
        {"{\"maps\": [ {\"name\": \"M\", \"actions\": [ {\"name\": \"A\", \"type\": \"Trigger\"} ]} ]}",
         "maps[0].actions[0].type: unknown action type \"Trigger\""},
        {"{\"maps\": [ {\"name\": \"M\", \"actions\": [ {\"name\": \"A\"}, {\"name\": \"A\"} ]} ]}",
         "maps[0].actions[1].name: a second action named \"A\""},
        {"{\"maps\": [ {\"name\": \"M\", \"actions\": [ {\"type\": \"Button\"} ]} ]}",
         "maps[0].actions[0].name: an action needs a name"},
        {"{\"maps\": [ {\"name\": \"M\", \"bindings\": [ {\"path\": \"<Mouse>/x\", \"interactions\": \"Hold(duration=\"} ]} ]}",
         "maps[0].bindings[0].interactions: \"Hold(duration=\": missing ')'"},
        {"{\"maps\": [ {\"name\": \"M\", \"bindings\": [ {\"processors\": \"Scale(factor=big)\"} ]} ]}",
         "maps[0].bindings[0].processors"},
        {"{\"maps\": [ {\"name\": \"M\", \"bindings\": [ {\"isPartOfComposite\": true} ]} ]}",
         "maps[0].bindings[0].isPartOfComposite: a composite part with no composite before it"},
        {"{\"maps\": [ {\"name\": \"M\", \"bindings\": [ {\"isComposite\": \"yes\"} ]} ]}",
         "maps[0].bindings[0].isComposite: expected true or false"},
        {"{\"maps\": [ {\"name\": \"M\"}, {\"name\": \"M\"} ]}", "maps[1].name: a second map named \"M\""},
        {"{\"controlSchemes\": [ {\"devices\": [ 5 ]} ]}", "controlSchemes[0].devices[0]: expected an object"},
        {"{\"name\": \"x\",", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            InputActionAsset::FromJson(c.json, "broken.inputactions");
            // Does not leave the loop, so one text that wrongly loads does not hide the cases
            // after it.
            ADD_FAILURE() << "loaded";
        } catch (const InputActionAssetError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("broken.inputactions: ")), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    // A file that cannot be read raises the same type as broken text, so one handler covers both.
    EXPECT_THROW(InputActionAsset::Load("/nonexistent/x.inputactions"), InputActionAssetError);
}

// The actions of an enabled asset, fed by the touch list (and the mouse as the primary touch).
class ActionEvents : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        asset = InputActionAsset::FromJson(ReadAsset("input/NewInput.inputactions"), "NewInput");
        // Attaches three handlers to each action. An event adds a line such as "PrimaryTouch
        // started" to the log and leaves its value in last. The handlers hold this fixture's
        // address, so they must not be called once it is gone.
        for (InputActionDef* a : asset->AllActions())
            for (auto [ev, tag] : {std::pair{&a->started, "started"}, {&a->performed, "performed"}, {&a->canceled, "canceled"}})
                ev->Add([this, a, tag = std::string(tag)](const ActionCallbackContext& c) {
                    log.push_back(a->name + " " + tag);
                    last = c.value;
                });
        // Enabled after the handlers are attached, so that no early event is missed.
        asset->Enable();
        in = InputSystem::Get();
        ASSERT_NE(in, nullptr);
    }
    // Hands over the log and leaves it empty. The tests also compare the order of the lines, so a
    // change in the order in which actions are handled shows up here.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    // Members are destroyed in reverse order, so the asset outlives the log its handlers write to.
    // That relies on destroying an enabled asset calling no handler, which the last test checks.
    std::unique_ptr<InputActionAsset> asset;
    InputSystem* in = nullptr;
    std::vector<std::string> log;
    Vec2 last{0};
};

TEST_F(ActionEvents, ATouchRaisesContactHoldDeltaAndTheirEnds) {
    using V = std::vector<std::string>;
    // Contact is a plain button and performs at once, while the two actions bound with Hold only
    // start.
    in->FingerDown(1, {500, 1000});
    rt->Step();
    // The position's binding holds too: it starts with the touch and performs with the hold.
    EXPECT_EQ(Take(), (V{"PrimaryTouchContact started", "PrimaryTouchContact performed", "PrimaryTouch started",
                         "PrimaryTouchPosition started"}));
    // (500, 1000) has length 1118.03, and 500 / 1118.03 = 0.44721.
    EXPECT_NEAR(asset->FindAction("PrimaryTouchPosition")->ReadValue<Vec2>().x, 0.44721f, 1e-5f) << "normalized";

    in->FingerMove(1, {530, 1000});
    rt->Step();
    EXPECT_EQ(Take(), (V{"PrimaryTouchDelta performed"}));
    // The finger moved by (30, 0), which normalizes to (1, 0).
    EXPECT_NEAR(last.x, 1.0f, 1e-6f) << "the delta is normalized too";
    in->FingerMove(1, {560, 1000});
    rt->Step();
    // The same movement again is an event of its own.
    EXPECT_EQ(Take(), (V{"PrimaryTouchDelta performed"}));
    rt->Step();
    EXPECT_EQ(Take(), (V{"PrimaryTouchDelta performed"})) << "one more when the movement stops";
    // The closing event carries a zero delta, so a listener that keeps the last value comes to
    // rest.
    EXPECT_EQ(last, Vec2(0));
    rt->Step();
    EXPECT_TRUE(Take().empty());

    // The hold: performed once the finger has been down 0.4 s.
    rt->StepSeconds(0.4f);
    EXPECT_EQ(Take(), (V{"PrimaryTouch performed", "PrimaryTouchPosition performed"}));
    in->FingerUp(1, {560, 1000});
    rt->Step();
    // The position is missing from this list: lifting the finger does not cancel it.
    EXPECT_EQ(Take(), (V{"PrimaryTouchContact canceled", "PrimaryTouch canceled", "PrimaryTouchDelta canceled"}));
    // The last point was (560, 1000), of length 1146.12, and 560 / 1146.12 = 0.48860.
    EXPECT_NEAR(asset->FindAction("PrimaryTouchPosition")->ReadValue<Vec2>().x, 0.48860f, 1e-4f)
        << "the position stays where the finger left";
}

TEST_F(ActionEvents, ATapWithinOneFrameStillCountsAndAShortTouchIsNoHold) {
    using V = std::vector<std::string>;
    // Both calls come before a single step. The press is reported in that step and the release in
    // the next, so a tap shorter than a frame is not lost.
    in->FingerDown(2, {100, 100});
    in->FingerUp(2, {100, 100});
    rt->Step();
    EXPECT_EQ(Take(), (V{"PrimaryTouchContact started", "PrimaryTouchContact performed", "PrimaryTouch started",
                         "PrimaryTouchPosition started"}));
    rt->Step();
    EXPECT_EQ(Take(), (V{"PrimaryTouchContact canceled", "PrimaryTouch canceled"}));
    // Well past the 0.4 s of the hold, so a hold still running after the release would perform
    // here.
    rt->StepSeconds(1);
    // The space after the name matters: it matches "PrimaryTouch performed" but not
    // "PrimaryTouchContact" or "PrimaryTouchPosition", whose events are left out of this check.
    for (const std::string& e : Take()) EXPECT_EQ(e.find("PrimaryTouch "), std::string::npos) << e << ": no hold";
}

TEST_F(ActionEvents, TheMouseDragsThePrimaryTouchAndDisablingEndsWhatIsUnderWay) {
    using V = std::vector<std::string>;
    // The left button stands in for the finger and must raise the same four events as a touch
    // does.
    in->MouseDown(0, {300, 400});
    rt->Step();
    EXPECT_EQ(Take(), (V{"PrimaryTouchContact started", "PrimaryTouchContact performed", "PrimaryTouch started",
                         "PrimaryTouchPosition started"}));
    in->MouseMove({320, 400});
    rt->Step();
    EXPECT_EQ(Take(), (V{"PrimaryTouchDelta performed"}));
    // No step follows before the log is read, so the cancels must be raised inside Disable itself.
    // Here the position is cancelled too, unlike when a finger is lifted.
    asset->Disable();
    EXPECT_EQ(Take(), (V{"PrimaryTouchContact canceled", "PrimaryTouch canceled", "PrimaryTouchDelta canceled",
                         "PrimaryTouchPosition canceled"}));
    in->MouseMove({360, 400});
    rt->Step();
    EXPECT_TRUE(Take().empty()) << "a disabled asset raises nothing";
    // Disabling also takes the asset's actions out of the system, so nothing is left to evaluate
    // on later steps.
    EXPECT_EQ(InputActionAssetSystem::Get()->actionCount(), 0u);
}

TEST_F(ActionEvents, MouseBindingsAndButtonPressBehaviours) {
    // A second asset enabled beside the fixture's own; its handlers write to seen, so the two sets
    // of events stay apart.
    auto rich = InputActionAsset::FromJson(kRichAsset, "rich");
    InputActionDef* boost = rich->FindAction("Boost");
    std::vector<std::string> seen;
    boost->started.Add([&](auto&) { seen.push_back("started"); });
    boost->performed.Add([&](auto&) { seen.push_back("performed"); });
    boost->canceled.Add([&](auto&) { seen.push_back("canceled"); });
    rich->Enable();
    in->MouseDown(0, {10, 10});
    rt->Step();
    in->MouseUp(0, {10, 10});
    rt->Step();
    // Press(behavior=2) on the binding comes before the action's Hold: performed on press and on release.
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed", "performed"}));
    // Pressed again so that Boost is under way when its asset is destroyed; clearing the list
    // drops the events of this press.
    in->MouseDown(0, {10, 10});
    rt->Step();
    seen.clear();
    rich.reset();  // destroying an enabled asset calls nobody and leaves nothing behind in the system
    EXPECT_TRUE(seen.empty());
    // The four left are those of the fixture's touch asset; the three of the rich one are gone.
    EXPECT_EQ(InputActionAssetSystem::Get()->actionCount(), 4u);
}

}  // namespace
}  // namespace st
