#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/ButtonSet.h"
#include "platform/input/DrivingInput.h"
#include "platform/input/GamepadCodes.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/TouchList.h"

namespace st {

class InputEventSource;

// The input state of a Runtime: keys, mouse, controllers, the touch list, the bound actions
// and the driving controls. Devices (the window's event queue), tests and scripts feed it
// through the same calls; the input phase of each frame pumps the device events and turns
// them into actions, and the end of the frame clears the edges.
//
// The mouse is the primary touch: its left button lands, drags and lifts finger 0, which
// the automation verb `touch` drives too. Real fingers get ids from 1. Every finger is also a
// pointer of the UI's event system (same id), so presses reach buttons.
class InputSystem final : public EngineSystem {
public:
    static constexpr int kPrimaryFinger = 0;

    // Where the player's last input came from: the on-screen controls suit touches (and the
    // mouse, the primary touch), key hints suit keys and controllers.
    enum class Source { None, Touch, Keys, Controller };

    InputSystem();
    ~InputSystem() override;
    static InputSystem* Get();  // the running world's, or null

    void SetEventSource(InputEventSource* source) { source_ = source; }
    InputEventSource* eventSource() const { return source_; }
    const InputBindings& bindings() const { return bindings_; }
    void SetBindings(InputBindings b);
    // Whether the bindings are not the shipped ones (the player bound other keys or buttons).
    bool ownBindings() const { return own_; }
    // The bindings the game ships (assets/input/bindings.json).
    static const InputBindings& FileBindings();
    // What the input systems of later Runtimes start with instead of the file's (the player's
    // own bindings); null goes back to the file's.
    static void SetStartBindings(const InputBindings* b);

    // ---- feeding (devices, tests, scripts)
    void KeyDown(KeyCode k);
    void KeyUp(KeyCode k);
    void MouseDown(int button, Vec2 position);
    void MouseUp(int button, Vec2 position);
    void MouseMove(Vec2 position);
    void FingerDown(int fingerId, Vec2 position);
    void FingerMove(int fingerId, Vec2 position);
    void FingerUp(int fingerId, Vec2 position, bool canceled = false);
    void GamepadButtonChange(GamepadButton b, bool pressed);
    void GamepadAxisChange(GamepadAxis a, float value);  // -1..1 (triggers 0..1)
    void GamepadDisconnected();
    // The window lost focus: everything held is let go.
    void ReleaseAll();

    // ---- reading
    bool key(KeyCode k) const { return keys_.held(static_cast<size_t>(k)); }
    bool keyDown(KeyCode k) const { return keys_.down(static_cast<size_t>(k)); }
    bool keyUp(KeyCode k) const { return keys_.up(static_cast<size_t>(k)); }
    bool anyKey() const { return keys_.any() || mouse_.any(); }
    bool anyKeyDown() const { return keys_.anyDown() || mouse_.anyDown(); }
    bool mouseButton(int b) const { return mouse_.held(static_cast<size_t>(b)); }
    bool mouseButtonDown(int b) const { return mouse_.down(static_cast<size_t>(b)); }
    bool mouseButtonUp(int b) const { return mouse_.up(static_cast<size_t>(b)); }
    Vec2 mousePosition() const { return mouse_pos_; }
    bool gamepadButton(GamepadButton b) const { return pad_.held(static_cast<size_t>(b)); }
    bool gamepadButtonDown(GamepadButton b) const { return pad_.down(static_cast<size_t>(b)); }
    float gamepadAxis(GamepadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    const TouchList& touches() const { return touches_; }
    // Bound actions: held, and pressed this frame.
    bool action(InputAction a) const { return actions_.held(static_cast<size_t>(a)); }
    bool actionDown(InputAction a) const { return actions_.down(static_cast<size_t>(a)); }
    DrivingInput& driving() { return driving_; }
    Source lastSource() const { return last_source_; }
    // Whether the screen is a touch screen, for before the first input: a window on a desktop
    // without one says no; headless runs keep the touch layout.
    bool touchFirst() const { return touch_first_; }
    void SetTouchFirst(bool on);

    // Recording and replaying (InputRecorder, InputPlayback): while a tap is set, every feeding
    // call above is appended to `log` (when given) and, with `drop`, not applied. Only the
    // outermost call counts: the mouse's primary finger is not kept twice.
    void SetDeviceTap(std::vector<InputEvent>* log, bool drop) {
        tapLog_ = log;
        tapDrop_ = drop;
    }
    // Makes the call an event stands for.
    void Feed(const InputEvent& e);

    // Turns what the devices hold into actions and driving controls (the input phase does it
    // after pumping events; tests may call it directly).
    void ApplyBindings();

    void PollInput(Runtime& rt) override;
    void EndFrame(Runtime& rt) override;

private:
    class Tap;
    InputBindings bindings_;
    bool own_ = false;
    InputEventSource* source_ = nullptr;
    ButtonSet<static_cast<size_t>(KeyCode::Count)> keys_;
    ButtonSet<8> mouse_;
    ButtonSet<static_cast<size_t>(GamepadButton::Count)> pad_;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    ButtonSet<static_cast<size_t>(InputAction::Count)> actions_;
    Vec2 mouse_pos_{0};
    TouchList touches_;
    DrivingInput driving_;
    Source last_source_ = Source::None;
    bool touch_first_ = true;
    std::vector<InputEvent>* tapLog_ = nullptr;
    bool tapDrop_ = false;
    int tapDepth_ = 0;
};

}  // namespace st
