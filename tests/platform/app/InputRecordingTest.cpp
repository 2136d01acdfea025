// Recording a run's device input and playing it back: every call the devices make reaches the
// input system again at its frame, with the screen size the run had, while a replaying
// window's own events are dropped.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/app/InputPlayback.h"
#include "platform/app/InputRecorder.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// Stands in for the window's event queue: what it feeds, frame by frame.
struct FakeDevices final : InputEventSource {
    std::function<void(int frame, InputSystem&)> feed;
    int frame = 0;
    void Pump(InputSystem& in) override { feed(frame++, in); }
};

// What the game can read of the input system (and the screen) after a frame's input phase.
std::string Snapshot(InputSystem& in) {
    std::ostringstream s;
    s << "up " << in.key(KeyCode::UpArrow) << in.keyDown(KeyCode::UpArrow) << " esc " << in.key(KeyCode::Escape)
      << " mouse " << in.mouseButton(0) << " at " << in.mousePosition().x << "," << in.mousePosition().y
      << " touches " << in.touches().count() << " padA " << in.gamepadButton(GamepadButton::A) << " trigger "
      << in.gamepadAxis(GamepadAxis::TriggerRight) << " touchFirst " << in.touchFirst() << " screen " << Screen::width()
      << "x" << Screen::height() << " source " << static_cast<int>(in.lastSource());
    return s.str();
}

void Devices(int frame, InputSystem& in) {
    switch (frame) {
        case 0: in.SetTouchFirst(false); break;  // a desktop: the window says so every frame
        case 2: in.KeyDown(KeyCode::UpArrow); break;
        case 4: in.KeyUp(KeyCode::UpArrow); break;
        case 5:
            in.MouseMove({100, 200});
            in.MouseDown(0, {100, 200});  // the primary finger comes with it, kept once
            break;
        case 6: in.MouseMove({140, 210}); break;
        case 7: in.MouseUp(0, {140, 210}); break;
        case 8:
            in.FingerDown(3, {500, 400});
            in.GamepadButtonChange(GamepadButton::A, true);
            in.GamepadAxisChange(GamepadAxis::TriggerRight, 0.75f);
            break;
        case 9: Screen::SetSize(800, 600); break;  // the window was resized
        case 10:
            in.KeyDown(KeyCode::UpArrow);
            in.ReleaseAll();  // focus lost: everything held lets go, the finger's touch too
            break;
        case 11: in.FingerUp(3, {500, 400}); break;
        case 12: in.GamepadDisconnected(); break;
        default: break;
    }
    if (frame < 13) in.SetTouchFirst(false);
}

class InputRecording : public test::TestWorld {};

TEST_F(InputRecording, ThePlaybackFeedsWhatTheDevicesFedAtTheSameFrames) {
    constexpr int kFrames = 15;
    Screen::SetSize(1280, 720);
    InputSystem* in = rt->system<InputSystem>();
    ASSERT_TRUE(in);
    FakeDevices devices;
    devices.feed = Devices;
    InputRecorder recorder(&devices);
    in->SetEventSource(&recorder);
    std::vector<std::string> recorded;
    for (int f = 0; f < kFrames; ++f) {
        rt->Step();
        recorded.push_back(Snapshot(*in));
    }
    // The mouse press with its primary finger is one event, the resize is kept, and the window
    // saying "no touch screen" every frame is one change.
    using K = InputEvent::Kind;
    int mouseDowns = 0, fingerDowns = 0, sizes = 0, touchFirsts = 0;
    for (const RecordedInput& r : recorder.events()) {
        mouseDowns += r.event.kind == K::MouseDown;
        fingerDowns += r.event.kind == K::FingerDown;
        sizes += r.event.kind == K::ScreenSize;
        touchFirsts += r.event.kind == K::TouchFirst;
    }
    EXPECT_EQ(mouseDowns, 1);
    EXPECT_EQ(fingerDowns, 1);  // the real finger 3
    EXPECT_EQ(sizes, 1);
    EXPECT_EQ(touchFirsts, 1);

    // A fresh world at another screen size, replaying under a window whose own events (Escape
    // held, another resize) must not reach the game.
    const std::vector<RecordedInput> events = recorder.events();
    rt = std::make_unique<Runtime>();
    rt->NewScene("replay");
    Screen::SetSize(1920, 1080);
    FakeDevices window;
    window.feed = [](int, InputSystem& i) {
        i.KeyDown(KeyCode::Escape);
        i.SetTouchFirst(true);
        Screen::SetSize(640, 480);
    };
    InputPlayback playback(events, 1280, 720, &window);
    in = rt->system<InputSystem>();
    in->SetEventSource(&playback);
    for (int f = 0; f < kFrames; ++f) {
        rt->Step();
        EXPECT_EQ(Snapshot(*in), recorded[static_cast<size_t>(f)]) << "frame " << f;
    }
    Screen::SetSize(1920, 1080);  // the headless default, for the tests after this one
}

}  // namespace
}  // namespace st
