// Devices to driving controls and pointers: the keyboard and a controller (fed as made-up SDL
// events, as the window pumps them) move the driving inputs, scripts hold them, touches from
// scripts land in the touch list, and a mouse press over a button clicks it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/AutomationHooks.h"
#include "platform/input/DrivingInput.h"
#include "platform/input/Input.h"
#include "platform/input/InputEventSource.h"
#include "platform/input/InputSystem.h"
#include "platform/window/SdlInputTranslator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace st::test {
namespace {

// Stands in for the window's event queue: the events given to it arrive in the next input phase.
class FakeEvents : public InputEventSource {
public:
    std::vector<SDL_Event> queue;
    SdlInputTranslator translator;
    void Pump(InputSystem& in) override {
        for (const SDL_Event& e : queue) translator.Apply(e, in);
        queue.clear();
    }
    void Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        queue.push_back(e);
    }
    void Axis(SDL_GameControllerAxis a, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(value);
        queue.push_back(e);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        queue.push_back(e);
    }
    void Mouse(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        queue.push_back(e);
    }
};

// Edges (pressed this frame) are seen by the frame's Update, as game code reads them.
class EdgeProbe : public Component {
public:
    bool pause = false, reset = false, escDown = false, escHeld = false, escUp = false;
    void Update() override {
        const DrivingInput& d = DrivingInput::Current();
        pause = d.pausePressed();
        reset = d.resetPressed();
        escDown = Input::GetKeyDown(KeyCode::Escape);
        escHeld = Input::GetKey(KeyCode::Escape);
        escUp = Input::GetKeyUp(KeyCode::Escape);
    }
};

class InputSystemTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        input = rt->system<InputSystem>();
        ASSERT_TRUE(input);
        // A window of 960x540 points drawing 1920x1080 pixels (a high-DPI screen).
        events.translator.SetSizes({960, 540}, {1920, 1080});
        input->SetEventSource(&events);
    }
    DrivingInput& drive() { return DrivingInput::Current(); }
    InputSystem* input = nullptr;
    FakeEvents events;
};

TEST_F(InputSystemTest, TheKeyboardDrives) {
    const std::pair<SDL_Scancode, float (DrivingInput::*)() const> cases[] = {
        {SDL_SCANCODE_UP, &DrivingInput::gas},        {SDL_SCANCODE_W, &DrivingInput::gas},
        {SDL_SCANCODE_DOWN, &DrivingInput::brake},    {SDL_SCANCODE_S, &DrivingInput::brake},
        {SDL_SCANCODE_LEFT, &DrivingInput::left},     {SDL_SCANCODE_A, &DrivingInput::left},
        {SDL_SCANCODE_RIGHT, &DrivingInput::right},   {SDL_SCANCODE_D, &DrivingInput::right},
        {SDL_SCANCODE_SPACE, &DrivingInput::handbrake}, {SDL_SCANCODE_LSHIFT, &DrivingInput::nitro},
        {SDL_SCANCODE_RSHIFT, &DrivingInput::nitro},
    };
    for (auto [key, control] : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        events.Key(key, true);
        rt->Step();
        EXPECT_EQ((drive().*control)(), 1.0f);
        rt->Step();
        EXPECT_EQ((drive().*control)(), 1.0f);  // held, not just pressed
        events.Key(key, false);
        rt->Step();
        EXPECT_EQ((drive().*control)(), 0.0f);
    }
    events.Key(SDL_SCANCODE_A, true);
    rt->Step();
    EXPECT_EQ(drive().steer(), -1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
}

TEST_F(InputSystemTest, PauseAndResetArePressesOfOneFrame) {
    auto* probe = Make("probe")->AddComponent<EdgeProbe>();
    rt->Step();
    events.Key(SDL_SCANCODE_ESCAPE, true);
    rt->Step();
    EXPECT_TRUE(probe->pause);
    EXPECT_TRUE(probe->escDown);
    rt->Step();
    EXPECT_FALSE(probe->pause);  // still held, but pressed only once
    EXPECT_TRUE(probe->escHeld);
    EXPECT_FALSE(probe->escDown);
    events.Key(SDL_SCANCODE_ESCAPE, false);
    events.Key(SDL_SCANCODE_R, true);
    rt->Step();
    EXPECT_TRUE(probe->escUp);
    EXPECT_TRUE(probe->reset);
    EXPECT_FALSE(probe->pause);
    EXPECT_FALSE(drive().resetPressed());  // the frame is over
}

// The bound actions pressed in a frame, as the window and the game read them in Update.
class ActionProbe : public Component {
public:
    std::vector<bool> down, held;
    void Update() override {
        down.assign(static_cast<size_t>(InputAction::Count), false);
        held = down;
        for (size_t i = 0; i < down.size(); ++i) {
            down[i] = InputSystem::Get()->actionDown(static_cast<InputAction>(i));
            held[i] = InputSystem::Get()->action(static_cast<InputAction>(i));
        }
    }
};

// Pressed and let go between two frames (a quick tap on a fast key), a key still acts once.
TEST_F(InputSystemTest, AKeyTappedWithinOneFrameStillCounts) {
    auto* probe = Make("probe")->AddComponent<EdgeProbe>();
    auto* actions = Make("actions")->AddComponent<ActionProbe>();
    rt->Step();
    const std::pair<SDL_Scancode, InputAction> cases[] = {{SDL_SCANCODE_F3, InputAction::FrameOverlay},
                                                          {SDL_SCANCODE_ESCAPE, InputAction::Pause},
                                                          {SDL_SCANCODE_LSHIFT, InputAction::Nitro}};
    for (auto [key, action] : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        events.Key(key, true);
        events.Key(key, false);
        rt->Step();
        EXPECT_TRUE(actions->down[static_cast<size_t>(action)]);
        if (action == InputAction::Pause) {
            EXPECT_TRUE(probe->pause);
        }
        rt->Step();
        EXPECT_FALSE(actions->held[static_cast<size_t>(action)]) << "and is let go on the next frame";
        EXPECT_FALSE(actions->down[static_cast<size_t>(action)]);
    }
    EXPECT_EQ(input->lastSource(), InputSystem::Source::Keys);
}

TEST_F(InputSystemTest, AControllerDrivesThroughItsMapping) {
    auto* probe = Make("probe")->AddComponent<EdgeProbe>();
    rt->Step();
    events.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    events.Axis(SDL_CONTROLLER_AXIS_LEFTX, -19660);  // 60% left
    rt->Step();
    EXPECT_EQ(drive().gas(), 1.0f);
    EXPECT_NEAR(drive().left(), 0.5f, 0.01f);  // past the 0.2 dead zone
    EXPECT_EQ(drive().right(), 0.0f);
    events.Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    events.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
    events.Button(SDL_CONTROLLER_BUTTON_X, true);
    events.Button(SDL_CONTROLLER_BUTTON_START, true);
    rt->Step();
    EXPECT_EQ(drive().steer(), 0.0f);
    EXPECT_NEAR(drive().brake(), 0.375f, 0.01f);
    EXPECT_EQ(drive().nitro(), 1.0f);
    EXPECT_TRUE(probe->pause);
    // A controller unplugged mid-press lets go of everything.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    events.queue.push_back(gone);
    rt->Step();
    EXPECT_EQ(drive().gas(), 0.0f);
    EXPECT_EQ(drive().nitro(), 0.0f);
}

TEST_F(InputSystemTest, ScriptsHoldControlsAlongsideTheDevices) {
    AutomationHooks::input()("gas", 0.4f);
    rt->StepFrames(3);
    EXPECT_FLOAT_EQ(drive().gas(), 0.4f);  // held until told otherwise
    events.Key(SDL_SCANCODE_UP, true);
    rt->Step();
    EXPECT_EQ(drive().gas(), 1.0f);  // the stronger of the two
    events.Key(SDL_SCANCODE_UP, false);
    rt->Step();
    EXPECT_FLOAT_EQ(drive().gas(), 0.4f);
    AutomationHooks::input()("gas", 0);
    AutomationHooks::input()("handbrake", 1);
    EXPECT_EQ(drive().gas(), 0.0f);
    EXPECT_EQ(drive().handbrake(), 1.0f);
}

TEST_F(InputSystemTest, ScriptTouchesFeedTheTouchListLikeAFinger) {
    auto& touch = AutomationHooks::touch();
    ASSERT_TRUE(touch);
    touch(0, 300, 200);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(300, 200));
    rt->Step();
    touch(1, 340, 200);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(40, 0));
    rt->Step();
    touch(2, 340, 200);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    rt->Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);  // out of range: a harmless touch and a warning
}

TEST_F(InputSystemTest, RealFingersAreTouchesWithTheirOwnIds) {
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        events.queue.push_back(e);
    };
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f);
    rt->Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(480, 810));  // y from the bottom, in pixels
    finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
    rt->StepFrames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputSystemTest, AMousePressOverAButtonClicksIt) {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = Make("Play", canvas);
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = {200, 100};
    rect->sizeDelta = {400, 200};  // pixels 200..600 x 100..300 (from the bottom) on 1920x1080
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // SDL's window points: (200, 400) is pixel (400, 280) from the bottom, inside the button.
    events.Mouse(true, 200, 400);
    rt->Step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(Input::touchCount(), 1);  // the mouse is the primary touch
    EXPECT_EQ(clicks, 0);
    events.Mouse(false, 200, 400);
    rt->Step();
    EXPECT_EQ(clicks, 1);
    // Pressed elsewhere, or dragged off before letting go: no click.
    events.Mouse(true, 700, 100);
    events.Mouse(false, 700, 100);
    events.Mouse(true, 200, 400);
    rt->Step();
    events.Mouse(false, 700, 400);
    rt->Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(InputSystemTest, LosingFocusLetsGoOfEverything) {
    events.Key(SDL_SCANCODE_W, true);
    events.Button(SDL_CONTROLLER_BUTTON_B, true);
    rt->Step();
    ASSERT_EQ(drive().gas(), 1.0f);
    input->ReleaseAll();
    rt->Step();
    EXPECT_EQ(drive().gas(), 0.0f);
    EXPECT_EQ(drive().handbrake(), 0.0f);
}

}  // namespace
}  // namespace st::test
