/*
 * Checks how buttons run their handlers. A small menu is loaded from JSON, buttons are clicked
 * through the automation hook or a script, and a stub component records which of its methods were
 * reached. Handlers come from two places, bindings in the file and listeners added in code, and
 * the tests cover their order, the states that refuse a click, and targets or buttons that
 * disappear.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/app/AutomationScript.h"
#include "platform/core/AutomationHooks.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace st {
namespace {

// Writes each call down as text in one list, so a test can compare methods, arguments and order in
// a single check.
class MenuStub : public Component {
public:
    std::vector<std::string> calls;
    void OpenLevel(int i) { calls.push_back("OpenLevel " + std::to_string(i)); }
    void ShowPanel(bool on) { calls.push_back(std::string("ShowPanel ") + (on ? "true" : "false")); }
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void OpenLink(std::string url) { calls.push_back("OpenLink " + url); }
    void Quit() { calls.push_back("Quit"); }
};
// The bindings in the JSON look methods up by these strings, so a name changed here has to change
// there too. The arguments cover int, bool, float and string, plus a method that takes none.
ST_COMPONENT(MenuStub) {
    t.Method("OpenLevel", &MenuStub::OpenLevel);
    t.Method("ShowPanel", &MenuStub::ShowPanel);
    t.Method("SetVolume", &MenuStub::SetVolume);
    t.Method("OpenLink", &MenuStub::OpenLink);
    t.Method("Quit", &MenuStub::Quit);
}

// Level3 has one binding for each argument type. The other entries each fail to be clickable for a
// different reason: switched off, inactive, inside a CanvasGroup that is off, or without a Button.
const char* kMenu = R"({"objects": [
  {"name": "Manager", "components": [{"type": "MenuStub"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Level3", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0]}, {"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Manager", "component": "MenuStub", "method": "OpenLevel", "arg": 3},
        {"target": "Manager", "component": "MenuStub", "method": "ShowPanel", "arg": false},
        {"target": "Manager", "component": "MenuStub", "method": "SetVolume", "arg": 0.5},
        {"target": "Manager", "component": "MenuStub", "method": "OpenLink", "arg": "https://example.org"}]}]},
    {"name": "Locked", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"}, {"type": "Button", "interactable": false, "onClick": [
        {"target": "Manager", "component": "MenuStub", "method": "Quit"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "anchoredPosition": [0, -300]},
        {"type": "Button", "onClick": [
        {"target": "Manager", "component": "MenuStub", "method": "Quit"}]}]},
    {"name": "Group", "components": [{"type": "CanvasGroup", "interactable": false}], "children": [
      {"name": "Inside", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300]}, {"type": "Button", "onClick": [
          {"target": "Manager", "component": "MenuStub", "method": "Quit"}]}]}]},
    {"name": "Label"}
  ]}]})";

class Buttons : public test::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        Load(kMenu);
        // Points into the loaded scene, so it is no longer valid once Manager is destroyed.
        menu = rt->Find("Manager")->GetComponent<MenuStub>();
    }
    bool Click(const std::string& path) {
        std::string why;
        // The path must exist, because the result of Find is dereferenced unchecked. The reason
        // text is dropped; callers care only whether the press was accepted.
        return AutomationHooks::click()(*rt->Find(path), why);
    }
    MenuStub* menu = nullptr;
};

TEST_F(Buttons, ClickRunsTheFileBindingsWithTheirArgumentsThenCodeListeners) {
    // Click calls this hook directly, so an empty one has to stop the test here.
    ASSERT_TRUE(AutomationHooks::click());
    Button* b = rt->Find("Canvas/Level3")->GetComponent<Button>();
    b->AddListener([&] { menu->calls.push_back("listener"); });
    const int gone = b->AddListener([&] { menu->calls.push_back("removed"); });
    b->RemoveListener(gone);
    EXPECT_TRUE(Click("Canvas/Level3"));
    // File bindings come first, in file order, then the code listener; the removed one leaves no
    // trace. std::to_string prints floats with six decimals, hence 0.500000.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"OpenLevel 3", "ShowPanel false", "SetVolume 0.500000",
                                                     "OpenLink https://example.org", "listener"}));
}

TEST_F(Buttons, ButtonsThatCannotBePressedIgnoreTheClick) {
    for (const char* path : {"Canvas/Locked", "Canvas/Hidden", "Canvas/Group/Inside", "Canvas/Label"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Click(path));
    }
    Button* inside = rt->Find("Canvas/Group/Inside")->GetComponent<Button>();
    inside->SetEnabled(true);
    // The button's own flags were already fine; lifting the block on the parent group is enough to
    // make it clickable.
    rt->Find("Canvas/Group")->GetComponent<CanvasGroup>()->interactable = true;
    EXPECT_TRUE(Click("Canvas/Group/Inside"));
    rt->Find("Canvas/Locked")->GetComponent<Button>()->interactable = true;
    EXPECT_TRUE(Click("Canvas/Locked"));
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Quit", "Quit"}));
    // interactable is still true here, so this shows that a disabled component refuses the click
    // by itself.
    rt->Find("Canvas/Locked")->GetComponent<Button>()->SetEnabled(false);
    EXPECT_FALSE(Click("Canvas/Locked"));
}

TEST_F(Buttons, ScriptClickVerbPressesButtonsAndReportsOnesItCannot) {
    AutomationScript script;
    std::string err;
    // Both lines are due at time 0, so a single RunDue handles them. The second must be reported
    // without undoing the first.
    ASSERT_TRUE(script.Parse("0 click Canvas/Level3\n0 click Canvas/Locked\n", "menu.txt", err)) << err;
    script.RunDue(*rt);
    // One entry for each of the four bindings on Level3.
    EXPECT_EQ(menu->calls.size(), 4u);
    ASSERT_EQ(script.problems().size(), 1u);
    EXPECT_NE(script.problems()[0].find("Canvas/Locked"), std::string::npos);
}

TEST_F(Buttons, AHandlerThatDestroysTheButtonStopsTheRestSafely) {
    Button* b = rt->Find("Canvas/Level3")->GetComponent<Button>();
    // Drops the file bindings so that only the two listeners below run.
    b->onClick.clear();
    int later = 0;
    b->AddListener([&] {
        rt->Destroy(&b->gameObject());
        // Uses the button right after Destroy, so destruction must not take the object away before
        // the handler returns.
        b->RemoveAllListeners();
    });
    b->AddListener([&] { ++later; });
    EXPECT_TRUE(Click("Canvas/Level3"));
    rt->Step();
    EXPECT_EQ(rt->Find("Canvas/Level3"), nullptr);
    EXPECT_EQ(later, 1);  // the list was taken before the first handler changed it
}

TEST_F(Buttons, BindingsToAMissingTargetLogAndTheRestRun) {
    Button* b = rt->Find("Canvas/Level3")->GetComponent<Button>();
    rt->Destroy(rt->Find("Manager"));
    rt->Step();
    EXPECT_TRUE(Click("Canvas/Level3"));
    // Each of the four bindings logs its own message, so one missing target does not cut the run
    // short.
    EXPECT_EQ(Log::Count("the target object is gone"), b->onClick.size());
}

}  // namespace
}  // namespace st
