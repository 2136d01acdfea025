/*
 * Checks the wrapper that builds the touch actions from JSON and passes input events on to one
 * receiver at a time. A finger event reaches the receiver during the next rt->Step, provided the
 * actions are enabled. Broken assets must fail in the constructor, with different errors for a
 * missing name and for bad JSON.
 */
#include "race/NewInput.h"

#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Notes the calls in the order they arrive, so a test can compare both order and number.
struct Receiver : NewInput::ITouchInputActions {
    std::vector<std::string> seen;
    void OnPrimaryTouchContact(const ActionCallbackContext&) override { seen.push_back("contact"); }
    void OnPrimaryTouch(const ActionCallbackContext&) override { seen.push_back("touch"); }
    void OnPrimaryTouchDelta(const ActionCallbackContext&) override { seen.push_back("delta"); }
    void OnPrimaryTouchPosition(const ActionCallbackContext&) override { seen.push_back("position"); }
};

using TouchActions = test::TestWorld;

TEST_F(TouchActions, TheGamesAssetBuildsTheFourActionsAndCallbacksMoveFromReceiverToReceiver) {
    NewInput input;
    auto touch = input.TouchInput();
    EXPECT_EQ(touch.Get().name, "TouchInput");
    EXPECT_EQ(touch.PrimaryTouchDelta().name, "PrimaryTouchDelta");
    EXPECT_EQ(input.actions().size(), 4u);
    EXPECT_TRUE(input.Contains(touch.PrimaryTouch()));
    EXPECT_TRUE(input.controlSchemes().empty());
    EXPECT_THROW(input.FindAction("Nope", true), InputActionLookupError);

    Receiver a, b;
    touch.SetCallbacks(&a);
    input.Enable();
    EXPECT_TRUE(touch.enabled());
    InputSystem::Get()->FingerDown(1, {100, 200});
    rt->Step();
    // One finger going down gives two contact calls and no delta, since nothing has moved yet.
    EXPECT_EQ(a.seen, (std::vector<std::string>{"contact", "contact", "touch", "position"}));
    touch.SetCallbacks(&b);
    InputSystem::Get()->FingerMove(1, {140, 200});
    rt->Step();
    EXPECT_EQ(a.seen.size(), 4u) << "the old receiver hears no more";
    EXPECT_EQ(b.seen, (std::vector<std::string>{"delta"}));
    // The receivers are local objects, so they are detached before they go out of scope.
    touch.SetCallbacks(nullptr);
    input.Dispose();
    EXPECT_EQ(input.asset(), nullptr);
}

TEST_F(TouchActions, AnAssetWithoutTheMapOrAnActionFailsToBuild) {
    // Three ways to fail: no map at all, a map with one of the four actions, and text that isn't
    // complete JSON. The first two are lookup errors, the last an asset error.
    EXPECT_THROW(NewInput(R"({"name": "NewInput", "maps": []})"), InputActionLookupError);
    EXPECT_THROW(NewInput(R"({"name": "NewInput", "maps": [{"name": "TouchInput", "actions": [{"name": "PrimaryTouch"}]}]})"),
                 InputActionLookupError);
    EXPECT_THROW(NewInput("{"), InputActionAssetError);
}

}  // namespace
}  // namespace st
