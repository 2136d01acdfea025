/*
 * Checks how screen points turn into hits and how presses turn into clicks. Tests build canvases
 * and image panels in code, then ask the EventSystem what lies under a point or feed it pointer
 * events. The topmost hit decides which button a pointer gets, and a click needs press and release
 * on the same button. Positions are screen pixels with y growing upwards.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace st {
namespace {

class Pointers : public test::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        // Fetched after the base SetUp, and the helpers below use it unchecked, so a missing event
        // system has to fail here.
        events = EventSystem::Get();
        ASSERT_NE(events, nullptr);
    }
    // A full-screen or sized image element.
    GameObject* Panel(const std::string& name, GameObject* parent, glm::vec2 size = {0, 0}, glm::vec2 pos = {0, 0}) {
        // A size of zero means stretch over the whole parent through anchors 0 to 1; any other
        // size is placed around pos.
        RectTransform* r = size == glm::vec2(0)
                               ? MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, {1, 1})
                               : MakeRect(name, parent, size, pos);
        // The graphic is what a raycast hits; an element without one is passed over.
        r->gameObject().AddComponent<Image>();
        return &r->gameObject();
    }
    // Keeps the order of RaycastAll, topmost first, so a test can compare the whole stack.
    std::vector<std::string> NamesAt(glm::vec2 p) {
        std::vector<std::string> names;
        for (const auto& h : events->RaycastAll(p)) names.push_back(h.object->name);
        return names;
    }
    // The middle of a 1920 x 1080 screen, where a panel with the default position is centred.
    static constexpr glm::vec2 kCentre{960, 540};
    EventSystem* events = nullptr;
};

TEST_F(Pointers, RaycastListsTopmostFirstByCanvasOrderThenDrawOrder) {
    GameObject* menu = MakeCanvas("Menu", 0);
    GameObject* back = Panel("Back", menu);
    Panel("Front", back, {300, 300});    // a child draws over its parent
    Panel("Later", menu, {200, 200});    // a later sibling draws over everything before it
    GameObject* popup = MakeCanvas("Popup", 5);
    Panel("Dialog", popup, {100, 100});
    GameObject* hud = MakeCanvas("Hud", 0);  // same order as Menu, later in the scene: on top of it
    Panel("Hint", hud, {50, 50});
    EXPECT_EQ(NamesAt(kCentre), (std::vector<std::string>{"Dialog", "Hint", "Later", "Front", "Back"}));
    // 120 pixels off centre is outside Later, which reaches 100, but inside Front, which reaches
    // 150.
    EXPECT_EQ(NamesAt({960 + 120, 540}), (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(NamesAt({10, 10}), (std::vector<std::string>{"Back"}));
    // Now above Popup's 5. The new order must count at the next raycast, with no other call in
    // between.
    menu->GetComponent<Canvas>()->sortOrder = 10;
    EXPECT_EQ(NamesAt(kCentre).front(), "Later");
}

TEST_F(Pointers, RaycastSkipsWhatCannotBeHit) {
    GameObject* canvas = MakeCanvas();
    Panel("Visible", canvas);
    Panel("Inactive", canvas)->SetActive(false);
    Panel("NoTarget", canvas)->GetComponent<Image>()->raycastTarget = false;
    Panel("Disabled", canvas)->GetComponent<Image>()->SetEnabled(false);
    GameObject* passThrough = Panel("PassThrough", canvas);
    passThrough->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Has no group of its own; it is skipped because blocksRaycasts on the parent covers its
    // children too.
    Panel("UnderPassThrough", passThrough);
    Panel("Invisible", canvas)->GetComponent<Image>()->SetAlpha(0);  // alpha does not matter to hits
    Panel("Elsewhere", canvas, {10, 10}, {-900, -500});
    Make("Plain", canvas);  // no graphic at all
    // Invisible was added later than Visible, so it draws on top and comes first.
    EXPECT_EQ(NamesAt(kCentre), (std::vector<std::string>{"Invisible", "Visible"}));
    EXPECT_TRUE(events->IsPointerOverUI(kCentre));
    canvas->SetActive(false);
    EXPECT_FALSE(events->IsPointerOverUI(kCentre));
}

TEST_F(Pointers, RaycastWorksInScreenPixelsOnAnyScreenSize) {
    Screen::SetSize(1280, 720);  // scale 2/3
    GameObject* canvas = MakeCanvas();
    // Pinned to the bottom right corner. At scale 2/3 the 300 x 150 element covers 200 x 100
    // pixels, and the two misses below lie 10 pixels beyond its left and top edges.
    RectTransform* r = MakeRect("Corner", canvas, {300, 150}, {0, 0}, {1, 0}, {1, 0}, {1, 0});
    r->gameObject().AddComponent<Image>();
    EXPECT_EQ(NamesAt({1270, 10}).size(), 1u);   // inside 1080..1280 x 0..100
    EXPECT_TRUE(NamesAt({1070, 10}).empty());
    EXPECT_TRUE(NamesAt({1270, 110}).empty());
}

TEST_F(Pointers, PressAndReleaseOverTheSameButtonClicks) {
    GameObject* canvas = MakeCanvas();
    GameObject* play = Panel("Play", canvas, {200, 100}, {0, 0});
    Button* playButton = play->AddComponent<Button>();
    Make("Label", play)->AddComponent<Text>();  // a full-size label over the button still hits it
    GameObject* quit = Panel("Quit", canvas, {200, 100}, {0, -200});
    Button* quitButton = quit->AddComponent<Button>();
    int plays = 0, quits = 0;
    playButton->AddListener([&] { ++plays; });
    quitButton->AddListener([&] { ++quits; });
    // Quit sits 200 below the centre, at 540 - 200 = 340; the third point is over neither button.
    const glm::vec2 onPlay = kCentre, onQuit{960, 340}, nowhere{100, 1000};

    events->PointerDown(onPlay);
    EXPECT_TRUE(playButton->isPressed());
    EXPECT_EQ(events->pressedButton(), playButton);
    events->PointerUp(onPlay);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(playButton->isPressed());

    events->PointerDown(onPlay);
    events->PointerUp(onQuit);  // slid off onto another button: nothing
    events->PointerDown(nowhere);
    events->PointerUp(onPlay);  // pressed on nothing
    events->PointerUp(onPlay);  // a release with no press
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(quits, 0);

    playButton->interactable = false;
    events->PointerDown(onPlay);
    events->PointerUp(onPlay);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(playButton->isPressed());

    playButton->interactable = true;
    events->PointerDown(onPlay);
    // The press was accepted while the button was on, so the release has to check again before it
    // clicks.
    playButton->interactable = false;  // switched off while held
    events->PointerUp(onPlay);
    EXPECT_EQ(plays, 1);
}

TEST_F(Pointers, ANonInteractableButtonOnTopBlocksTheOneBelow) {
    GameObject* canvas = MakeCanvas();
    Button* below = Panel("Below", canvas)->AddComponent<Button>();
    Button* above = Panel("Above", canvas, {400, 400})->AddComponent<Button>();
    int clicks = 0;
    below->AddListener([&] { ++clicks; });
    above->interactable = false;
    // The blocked button still takes the hit, so the answer is none rather than the button
    // underneath.
    EXPECT_EQ(events->ButtonAt(kCentre), nullptr);
    EXPECT_EQ(events->ButtonAt({10, 10}), below);
    above->gameObject().GetComponent<Image>()->raycastTarget = false;  // now it lets pointers through
    events->PointerDown(kCentre);
    events->PointerUp(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, SeveralPointersHoldSeveralButtons) {
    GameObject* canvas = MakeCanvas();
    Button* gas = Panel("Gas", canvas, {200, 200}, {700, -300})->AddComponent<Button>();
    Button* left = Panel("Left", canvas, {200, 200}, {-700, -300})->AddComponent<Button>();
    std::vector<std::string> seen;
    gas->AddPressListener([&](bool down) { seen.push_back(down ? "gas down" : "gas up"); });
    left->AddPressListener([&](bool down) { seen.push_back(down ? "left down" : "left up"); });
    // Panel offsets count from the centre: 960 + 700 = 1660 and 540 - 300 = 240. The last argument
    // is the pointer id, and each id holds its own button.
    events->PointerDown({1660, 240}, 0);
    events->PointerDown({260, 240}, 1);
    EXPECT_TRUE(gas->isPressed());
    EXPECT_TRUE(left->isPressed());
    events->PointerUp({1660, 240}, 0);
    EXPECT_FALSE(gas->isPressed());
    EXPECT_TRUE(left->isPressed());
    // Releases what is still held, and listeners hear an up event for it, so a held control does
    // not stay down.
    events->CancelPointers();
    EXPECT_FALSE(left->isPressed());
    EXPECT_EQ(seen, (std::vector<std::string>{"gas down", "left down", "gas up", "left up"}));
}

TEST_F(Pointers, AButtonDestroyedWhileHeldIsForgotten) {
    GameObject* canvas = MakeCanvas();
    GameObject* b = Panel("B", canvas);
    b->AddComponent<Button>();
    events->PointerDown(kCentre);
    // Destroyed between press and release: the later PointerUp must cope with a button that is
    // gone, and no pressed button may remain.
    rt->Destroy(b);
    rt->Step();
    events->PointerUp(kCentre);
    EXPECT_EQ(events->pressedButton(), nullptr);
}

}  // namespace
}  // namespace st
